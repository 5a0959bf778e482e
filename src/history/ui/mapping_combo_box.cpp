#include "history/ui/mapping_combo_box.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace parvel {

void MappingComboBox::wheelEvent(QWheelEvent* event)
{
    // The panel's scroll bar takes the turn of the wheel.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
            QCoreApplication::sendEvent(area->verticalScrollBar(), event);
            return;
        }
    }
    event->ignore();
}

} // namespace parvel
