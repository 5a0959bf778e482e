#pragma once

#include <QComboBox>

namespace parvel {

// A column box of the import's mapping panel. The mouse wheel over a closed box scrolls the
// panel instead of changing the box's column (which silently changed mappings while scrolling);
// the keyboard and the open list choose as usual.
class MappingComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace parvel
