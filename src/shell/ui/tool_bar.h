#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace parvel {

// The row of flat text buttons at the top of a list window ("ToolBar1"): added left to right,
// the rest of the row left empty.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent);

    QToolButton* addTool(const QString& objectName, const QString& caption);

private:
    QHBoxLayout* m_layout = nullptr;
};

} // namespace parvel
