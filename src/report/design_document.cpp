/*
 * Holds the page's items in a list searched by name and routes every edit through the undo stack.
 * change() records the before-states and pushes a command, whose redo and undo call apply();
 * apply() writes the states and emits itemsChanged.
 */
#include "report/design_document.h"

#include "report/design_change_command.h"

namespace parvel {

DesignDocument::DesignDocument(QObject* parent) : QObject(parent) {}

void DesignDocument::reset(const QList<DesignItem>& items)
{
    // Clearing first drops the commands that refer to the old items; setClean then marks the
    // loaded state as unmodified.
    m_undo.clear();
    m_items = items;
    m_undo.setClean();
    emit documentReset();
}

int DesignDocument::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).name == name)
            return int(i);
    return -1;
}

const DesignItem* DesignDocument::item(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_items.at(i);
}

QStringList DesignDocument::names() const
{
    QStringList names;
    for (const DesignItem& item : m_items)
        names << item.name;
    return names;
}

void DesignDocument::change(const QString& description, const QList<DesignItem>& after, int gesture)
{
    QList<DesignItem> before;
    for (const DesignItem& changed : after) {
        const DesignItem* current = item(changed.name);
        // One unknown name drops the whole change, not just that item.
        if (!current)
            return;
        before << *current;
    }
    // Uses DesignItem's defaulted ==, so a drag that ends where it began pushes nothing.
    if (before == after)
        return;
    m_undo.push(new DesignChangeCommand(*this, description, before, after, gesture));
}

void DesignDocument::apply(const QList<DesignItem>& states)
{
    QStringList names;
    for (const DesignItem& state : states) {
        const int i = indexOf(state.name);
        if (i < 0)
            continue;
        m_items[i] = state;
        names << state.name;
    }
    emit itemsChanged(names);
}

} // namespace parvel
