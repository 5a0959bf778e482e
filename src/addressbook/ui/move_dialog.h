#pragma once

#include "addressbook/contact_group_tree.h"
#include "addressbook/contact_table.h"

#include <QDialog>
#include <QStringList>

class QProgressBar;
class QTreeWidget;

namespace parvel {

class AppContext;
class HoverButton;

// What "信息搬迁" moves: the rows ticked in a contact list (in list order), the groups they may
// go to, and the progress bar that counts them (may be null).
struct MoveRequest
{
    ContactKind kind = ContactKind::Recipient;
    ContactGroupTree groups;
    QStringList codes;
    QProgressBar* progress = nullptr;
};

// "信息搬迁" (Fxxbq): moves the ticked rows into the group chosen in a copy of the list's group
// tree. moved() tells the caller to list its rows again, before the result's message shows.
class MoveDialog : public QDialog
{
    Q_OBJECT

public:
    static QString layoutKey() { return QStringLiteral("信息搬迁"); }

    MoveDialog(MoveRequest request, AppContext& context, QWidget* parent);
    ~MoveDialog() override;

    // Selects the tree node of this group code; false when the tree does not show it.
    bool selectGroup(const QString& code);
    // "确定(D)".
    void confirm();

public slots:
    void done(int result) override;

signals:
    void moved();

private:
    void copyGroupTree();

    MoveRequest m_request;
    AppContext& m_context;
    bool m_closed = false;
    QTreeWidget* m_tree = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
