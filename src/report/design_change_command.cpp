/*
 * Undo applies the saved before-states to the document and redo applies the after-states, so the
 * redo that QUndoStack::push makes is what puts a change in place.
 */
#include "report/design_change_command.h"

#include "report/design_document.h"

namespace parvel {

DesignChangeCommand::DesignChangeCommand(DesignDocument& document, const QString& description,
                                         QList<DesignItem> before, QList<DesignItem> after, int gesture)
    : QUndoCommand(description), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
      m_gesture(gesture)
{
}

void DesignChangeCommand::undo()
{
    m_document.apply(m_before);
}

void DesignChangeCommand::redo()
{
    m_document.apply(m_after);
}

QStringList DesignChangeCommand::namesOf(const QList<DesignItem>& items)
{
    QStringList names;
    for (const DesignItem& item : items)
        names << item.name;
    return names;
}

bool DesignChangeCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const DesignChangeCommand*>(other);
    // Merging needs the same gesture and the same item names in the same order. The earlier
    // command keeps its before-states and takes the later after-states, so one undo returns to
    // before the drag.
    if (!next || next->m_gesture != m_gesture || namesOf(next->m_after) != namesOf(m_after))
        return false;
    m_after = next->m_after;
    return true;
}

} // namespace parvel
