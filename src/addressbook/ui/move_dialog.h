#pragma once

#include <QDialog>

class QTreeWidget;

namespace parvel {

class AppContext;
class ContactListWindow;
class HoverButton;

// "信息搬迁" (Fxxbq): moves the rows ticked in a contact list window into the group chosen in a
// copy of that window's group tree.
class MoveDialog : public QDialog
{
    Q_OBJECT

public:
    static QString layoutKey() { return QStringLiteral("信息搬迁"); }

    MoveDialog(ContactListWindow& source, AppContext& context, QWidget* parent);
    ~MoveDialog() override;

    // Selects the tree node of this group code; false when the tree does not show it.
    bool selectGroup(const QString& code);
    // "确定(D)".
    void confirm();

public slots:
    void done(int result) override;

private:
    void copyGroupTree();

    ContactListWindow& m_source;
    AppContext& m_context;
    bool m_closed = false;
    QTreeWidget* m_tree = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
