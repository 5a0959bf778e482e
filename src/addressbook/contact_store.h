#pragma once

#include "addressbook/contact_group_tree.h"
#include "addressbook/contact_record.h"
#include "addressbook/contact_table.h"
#include "db/contact_text_index.h"
#include "db/keyset_paging.h"

#include <QList>
#include <QString>
#include <optional>

class QSqlQuery;

namespace parvel {

class Database;

// One level of a group's path: the group's code and name.
struct GroupPathSegment
{
    QString code;
    QString name;
};

// Reads one address book (Btype or Ztype) for the list, picker, editor and move windows.
//
// Rows with an empty FLGroup stand outside the tree (the administrator in Ztype): no listing,
// search, tree or path ever shows them. The quick-save group "00000" is shown under the root
// while it has members. When no stored tree row has the code "00000" (a new database: Btype has
// none, and in Ztype "00000" is the administrator, who stays outside the tree) it is a
// pseudo-group like the root: listed first among the top-level rows as a group named "开单新增",
// with a node in the tree; it can be opened but not changed.
class ContactStore
{
public:
    static constexpr int kDefaultPageSize = 200;

    ContactStore(const Database& db, ContactKind kind);
    const Database& database() const { return m_db; }

    const ContactTable& table() const { return m_table; }
    static QString quickSaveGroupName();

    // The stored row with this code, wherever it stands (also outside the tree).
    std::optional<ContactRecord> find(const QString& code) const;
    // A group as the address book shows it: a stored row in the tree or the pseudo quick-save
    // group; nothing for the root, a row outside the tree or an unknown code.
    std::optional<ContactRecord> findInTree(const QString& code) const;

    // Members of a group in list order (PaLi, FLCode). An empty group code lists nothing.
    QList<ContactRecord> members(const QString& group) const;
    // The same, one page at a time: start with an invalid cursor, continue with page.next.
    ContactPage membersPage(const QString& group, const ContactCursor& after = {},
                            int limit = kDefaultPageSize) const;
    // The rows of the group's listing a grid page asks for (PageSeek), the pseudo quick-save
    // group at its start included; reads towards the start come in reverse list order.
    QList<ContactRecord> membersAt(const QString& group, const PageSeek& seek) const;
    // How many rows membersPage() lists for the group (the pseudo quick-save group included).
    int memberCount(const QString& group) const;
    bool hasMembers(const QString& group) const;

    // A search as the list windows run it. At the keystroke the matches are counted through the
    // text index up to kSearchCountLimit: below it the count is exact and the pages are read
    // through the index; at the limit the text is a common one, the count is provisional (the
    // limit; searchCount() tells the whole number, later) and the pages are read in list order,
    // where such matches fill a page after a few hundred rows at most.
    struct Search
    {
        int item = -1;
        QString text;
        int counted = 0;
        bool complete = true;
        bool narrowed = false;
    };
    static constexpr int kSearchCountLimit = 2000;

    // Contacts (never groups, never rows outside the tree) of every group whose column of search
    // item `item` (0..17, ContactTable::searchColumn) contains `text`, in list order.
    Search startSearch(int item, const QString& text) const;
    // The rows of the search's listing a grid page asks for (PageSeek).
    QList<ContactRecord> searchAt(const Search& search, const PageSeek& seek) const;
    // How many rows the search lists: the count startSearch() made when it was complete,
    // otherwise a count through the whole book.
    int searchCount(const Search& search) const;
    // The same search a page at a time: start with an invalid cursor, continue with page.next.
    // The windows do not search an empty text; here it matches every contact.
    ContactPage search(int item, const QString& text, const ContactCursor& after = {},
                       int limit = kDefaultPageSize) const;

    // Every group in the tree under the root, for a tree view and the move dialog.
    ContactGroupTree groupTree() const;
    // Names from the first level below the root down to `group` (the root itself has no
    // segment; an empty list for the root). Follows FLGroup, so codes of any form work.
    QList<GroupPathSegment> groupPath(const QString& group) const;
    // The path line: the names joined by "\".
    static QString pathText(const QList<GroupPathSegment>& path);
    // One level up from a group ("返 回"): its FLGroup; the root for the root, a top-level group
    // and anything outside the tree.
    QString parentGroup(const QString& group) const;
    // The group a window opens with when it last closed on the row `rememberedCode`: that row's
    // group, or the root when the row is gone or outside the tree.
    QString startGroup(const QString& rememberedCode) const;

    // True when the quick-save group is shown as a pseudo-group (no stored tree row "00000").
    bool quickSaveGroupIsPseudo() const;
    // A row named exactly `name` anywhere in the table (group rows and rows outside the tree too).
    bool nameExists(const QString& name) const;
    // A row named exactly `name` in `group`, leaving out the row `exceptCode` when given.
    bool nameExistsInGroup(const QString& group, const QString& name, const QString& exceptCode = {}) const;

private:
    ContactRecord readRecord(const QSqlQuery& query) const;
    QString selectColumns() const;
    ContactPage readPage(QSqlQuery& query, int limit) const;
    QList<ContactRecord> readSeek(const QString& selectWhere, QVariantList params,
                                  const PageSeek& seek) const;
    ContactRecord pseudoQuickSaveGroup() const;
    bool quickSaveGroupShownAsPseudo() const;
    // " WHERE ..." of a search's rows (through the text index when narrowed), its values added
    // to params; empty for an unknown search item.
    QString searchWhere(const Search& search, QVariantList& params) const;
    int countMatchesUpTo(const Search& search, int limit) const;
    const ContactTextIndex& textIndex() const;
    // "<index condition> AND " for a narrowed search, its values added to params; else empty.
    QString candidatesClause(const Search& search, const QString& column, QVariantList& params) const;

    const Database& m_db;
    const ContactTable& m_table;
    mutable std::optional<ContactTextIndex> m_textIndex;
};

} // namespace parvel
