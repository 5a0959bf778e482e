#pragma once

#include <QLabel>

namespace parvel {

// The large title label "BT" at the top of the administration dialogs.
class WindowTitleLabel : public QLabel
{
    Q_OBJECT

public:
    WindowTitleLabel(const QString& text, QWidget* parent);
};

} // namespace parvel
