#pragma once

#include "report/design_item.h"

#include <QList>
#include <QUndoCommand>

namespace parvel {

class DesignDocument;

// One undoable change of a design document: the changed items before and after, referred to by
// name. Commands of the same gesture (one drag) merge into one step.
class DesignChangeCommand : public QUndoCommand
{
public:
    static constexpr int kMergeId = 0x4445;

    DesignChangeCommand(DesignDocument& document, const QString& description, QList<DesignItem> before,
                        QList<DesignItem> after, int gesture);

    void undo() override;
    void redo() override;
    int id() const override { return m_gesture != 0 ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static QStringList namesOf(const QList<DesignItem>& items);

    DesignDocument& m_document;
    QList<DesignItem> m_before;
    QList<DesignItem> m_after;
    int m_gesture = 0;
};

} // namespace parvel
