#pragma once

#include "report/design_item.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUndoStack>

namespace parvel {

// The items of a design page and the undo stack of their changes. Views never change an item
// themselves: they ask the document, which pushes one undoable command per change; the changes
// of one drag share a gesture number and merge into one command.
class DesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignDocument(QObject* parent = nullptr);

    // Starts a new document: the items as loaded, nothing to undo, not modified.
    void reset(const QList<DesignItem>& items);
    const QList<DesignItem>& items() const { return m_items; }
    // The item of that name; nullptr when there is none.
    const DesignItem* item(const QString& name) const;
    QStringList names() const;

    // Replaces the named items (by their names) with `after`, as one undoable step called
    // `description`. Changes with the same nonzero gesture in a row merge into one step. An
    // unknown name or a change that changes nothing is not pushed.
    void change(const QString& description, const QList<DesignItem>& after, int gesture = 0);
    // A number for the changes of one drag.
    int beginGesture() { return ++m_lastGesture; }

    QUndoStack* undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    // The document as it is now is what was stored.
    void markSaved() { m_undo.setClean(); }

    // Used by the commands: puts the items' states in place and tells the views.
    void apply(const QList<DesignItem>& states);

signals:
    void itemsChanged(const QStringList& names);
    void documentReset();

private:
    int indexOf(const QString& name) const;

    QList<DesignItem> m_items;
    QUndoStack m_undo;
    int m_lastGesture = 0;
};

} // namespace parvel
