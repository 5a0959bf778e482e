/*
 * Reads the contacts of one book through the Database. Every row query selects the same column
 * list and goes through readRecord. Listings run in PaLi, FLCode order, either as cursor pages
 * (readPage) or as grid seeks (readSeek). The quick-save pseudo group is never stored:
 * membersPage, membersAt, memberCount and groupTree each add it when quickSaveGroupShownAsPseudo()
 * holds, which keeps their pages and counts in step. A search is settled once by startSearch,
 * which decides whether the text index narrows the rows and whether the count is exact; searchAt,
 * searchCount and search then build the same WHERE from that Search. The text index object is made
 * on first use and kept.
 */
#include "addressbook/contact_store.h"

#include "addressbook/contact_codes.h"
#include "addressbook/contains_search.h"
#include "common/text_helpers.h"
#include "db/contact_text_index.h"
#include "db/database.h"
#include "db/gram_index.h"
#include "db/keyset_paging.h"
#include "db/sql_values.h"

#include <QSqlQuery>
#include <algorithm>

namespace parvel {
namespace {

// Column positions of selectColumns().
enum Column { kCode, kGroup, kPosition, kIsGroup, kFirstField };
// The pinyin column follows the 16 fields: 4 + 16 = 20. readRecord depends on columnList() giving
// code, group, PaLi, YN, the fields and pinyin in exactly this order.
constexpr int kPinyin = kFirstField + ContactTable::kFieldCount;
// Bad data could link groups in a circle; no real path is this deep.
constexpr int kMaxPathLevels = 64;

// List order: position, then code.
const KeysetPaging kPaging({QStringLiteral("PaLi"), QStringLiteral("FLCode")});

QVariantList cursorValues(const ContactCursor& after)
{
    // An invalid cursor (empty code) adds no values, which is how a listing is started from its
    // beginning.
    return after.isValid() ? QVariantList{after.position, after.code} : QVariantList{};
}

} // namespace

ContactStore::ContactStore(const Database& db, ContactKind kind) : m_db(db), m_table(ContactTable::of(kind))
{
}

QString ContactStore::quickSaveGroupName()
{
    return QStringLiteral("开单新增");
}

QString ContactStore::selectColumns() const
{
    return QStringLiteral("SELECT ") + m_table.columnList() + QStringLiteral(" FROM ") + m_table.table();
}

ContactRecord ContactStore::readRecord(const QSqlQuery& query) const
{
    ContactRecord record;
    record.code = query.value(kCode).toString();
    record.group = query.value(kGroup).toString();
    record.position = query.value(kPosition).toInt();
    record.isGroup = readBool(query.value(kIsGroup));
    for (int i = 0; i < ContactTable::kFieldCount; ++i)
        record.fields[i] = query.value(kFirstField + i).toString();
    record.pinyin = query.value(kPinyin).toString();
    return record;
}

ContactPage ContactStore::readPage(QSqlQuery& query, int limit) const
{
    ContactPage page;
    while (query.next()) {
        // A row found after `limit` rows is only a sign that more follow: it is left unread and
        // the page stops.
        if (page.rows.size() == limit) {
            page.hasMore = true;
            break;
        }
        page.rows << readRecord(query);
    }
    if (!page.rows.isEmpty())
        page.next = {page.rows.constLast().position, page.rows.constLast().code};
    return page;
}

std::optional<ContactRecord> ContactStore::find(const QString& code) const
{
    QSqlQuery query = m_db.query(selectColumns() + QStringLiteral(" WHERE FLCode=?"), {code});
    if (!query.next())
        return std::nullopt;
    return readRecord(query);
}

std::optional<ContactRecord> ContactStore::findInTree(const QString& code) const
{
    // The pseudo group is answered before the table is read, because a stored "00000" row outside
    // the tree (the Ztype administrator) would otherwise be found and rejected.
    if (contact_codes::isQuickSaveGroup(code) && quickSaveGroupIsPseudo())
        return pseudoQuickSaveGroup();
    std::optional<ContactRecord> record = find(code);
    // A row with an empty FLGroup stands outside the tree and counts as not found.
    if (!record || record->group.isEmpty())
        return std::nullopt;
    return record;
}

ContactRecord ContactStore::pseudoQuickSaveGroup() const
{
    ContactRecord record;
    record.code = contact_codes::kQuickSaveGroup;
    record.group = contact_codes::kRootGroup;
    record.isGroup = true;
    record.isPseudoGroup = true;
    record.setField(1, quickSaveGroupName());
    return record;
}

bool ContactStore::quickSaveGroupIsPseudo() const
{
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FLCode=? AND FLGroup<>''").arg(m_table.table());
    // Only rows with a non-empty FLGroup count, so an administrator row "00000" outside the tree
    // still leaves the group pseudo.
    return m_db.scalar(sql, {contact_codes::kQuickSaveGroup}).toInt() == 0;
}

bool ContactStore::quickSaveGroupShownAsPseudo() const
{
    // The group must be both pseudo and non-empty: a pseudo group with no members is not shown
    // anywhere.
    return quickSaveGroupIsPseudo() && hasMembers(contact_codes::kQuickSaveGroup);
}

QList<ContactRecord> ContactStore::members(const QString& group) const
{
    QList<ContactRecord> rows;
    ContactCursor cursor;
    for (;;) {
        // One statement for the usual group; pages only split a very large one.
        ContactPage page = membersPage(group, cursor, 5000);
        rows << page.rows;
        if (!page.hasMore)
            return rows;
        cursor = page.next;
    }
}

ContactPage ContactStore::membersPage(const QString& group, const ContactCursor& after, int limit) const
{
    // An empty group code gives an empty page with hasMore false and an invalid cursor.
    if (group.isEmpty())
        return {};
    QString sql = selectColumns() + QStringLiteral(" WHERE FLGroup=?") + kPaging.after(cursorValues(after));
    QVariantList params{group};
    kPaging.bindAfter(params, cursorValues(after));
    sql += kPaging.orderBy() + KeysetPaging::limit();
    params << KeysetPaging::limitValue(limit);
    QSqlQuery query = m_db.query(sql, params);
    ContactPage page = readPage(query, limit);
    // The pseudo group goes only onto the first page of the root, so later pages never repeat it;
    // that first page can therefore hold limit + 1 rows.
    if (!after.isValid() && contact_codes::isRoot(group) && quickSaveGroupShownAsPseudo())
        page.rows.prepend(pseudoQuickSaveGroup());
    return page;
}

QList<ContactRecord> ContactStore::readSeek(const QString& selectWhere, QVariantList params,
                                            const PageSeek& seek) const
{
    kPaging.bindSeek(params, seek);
    QSqlQuery query = m_db.query(selectWhere + kPaging.seek(seek), params);
    QList<ContactRecord> rows;
    while (query.next())
        rows << readRecord(query);
    return rows;
}

QList<ContactRecord> ContactStore::membersAt(const QString& group, const PageSeek& seek) const
{
    if (group.isEmpty() || seek.limit <= 0)
        return {};
    const QString sql = selectColumns() + QStringLiteral(" WHERE FLGroup=?");
    // Any other group, or a root without the pseudo group, is a plain seek over stored rows.
    if (!contact_codes::isRoot(group) || !quickSaveGroupShownAsPseudo())
        return readSeek(sql, {group}, seek);
    // The pseudo group is the listing's first row, before every stored one.
    PageSeek stored = seek;
    const bool fromStart = seek.from == PageSeek::From::Start;
    // The pseudo group occupies slot 0 of the listing. With skip 0 and limit 50, 49 stored rows
    // are read and the pseudo group is put in front. With skip 10 the pseudo group is already
    // passed, so the stored rows are skipped from 9.
    if (fromStart && seek.skip == 0)
        --stored.limit;
    else if (fromStart)
        --stored.skip;
    QList<ContactRecord> rows = readSeek(sql, {group}, stored);
    if (fromStart && seek.skip == 0)
        rows.prepend(pseudoQuickSaveGroup());
    else if (seek.descending() && rows.size() < seek.limit)
        rows.append(pseudoQuickSaveGroup());
    return rows;
}

int ContactStore::memberCount(const QString& group) const
{
    if (group.isEmpty())
        return 0;
    const int stored = KeysetPaging::countRows(
        m_db, QStringLiteral("FROM %1 WHERE FLGroup=?").arg(m_table.table()), {group});
    // The +1 keeps this count equal to the rows that membersPage lists.
    return stored + (contact_codes::isRoot(group) && quickSaveGroupShownAsPseudo() ? 1 : 0);
}

bool ContactStore::hasMembers(const QString& group) const
{
    if (group.isEmpty())
        return false;
    const QString sql = QStringLiteral("SELECT FLCode FROM %1 WHERE FLGroup=? LIMIT 1").arg(m_table.table());
    // LIMIT 1 ends the lookup at the first member found.
    return m_db.query(sql, {group}).next();
}

// Few matches: counted exactly through the index, and the pages read through it too. Many: a
// page read in list order fills after a few hundred rows at most, while reading every match
// through the index would take longer the more there are.
ContactStore::Search ContactStore::startSearch(int item, const QString& typed) const
{
    // A pasted text may bring control characters or a broken surrogate pair: looked for without.
    const QString text = cleanInputText(typed);
    Search search{item, text};
    const QString column = m_table.searchColumn(item);
    // An unknown item returns counted 0 with complete set, so searchCount answers 0 and
    // searchWhere stays empty; searchAt and search then return nothing.
    if (column.isEmpty())
        return search;
    const ContactTextIndex& index = textIndex();
    // An empty text is never narrowed; the search then runs over the whole table and matches every
    // contact.
    search.narrowed = index.usable() && !text.isEmpty();
    // SQLite counts the candidates in the FTS table alone, far cheaper than reading them.
    const bool common = search.narrowed && m_db.engine() == Engine::Sqlite &&
                        index.countCandidatesUpTo(column, text, kSearchCountLimit) >= kSearchCountLimit;
    if (!common)
        search.counted = countMatchesUpTo(search, kSearchCountLimit);
    // A count that reaches the limit is treated like a common text. For example, 1999 matches stay
    // exact and narrowed, while 2000 become a provisional count with narrowing turned off.
    if (common || search.counted >= kSearchCountLimit) {
        search.counted = kSearchCountLimit;
        search.complete = false;
        // Without narrowing, searchWhere adds no index clause, so later pages are read in list
        // order over the table itself.
        search.narrowed = false;
    }
    return search;
}

// In SQLite the FTS table drives the join, so the candidates stream instead of being gathered
// first.
int ContactStore::countMatchesUpTo(const Search& search, int limit) const
{
    const QString column = m_table.searchColumn(search.item);
    const QString table = m_table.table();
    QVariantList params;
    QString from = QStringLiteral(" FROM ") + table;
    QString where = QStringLiteral(" WHERE ");
    // In SQLite, a narrowed search joins the gram table on rowid and tests MATCH there. Otherwise
    // candidatesClause adds the index condition, or nothing when the search is not narrowed.
    if (search.narrowed && m_db.engine() == Engine::Sqlite) {
        const QString grams = ContactTextIndex::sqliteTable(table);
        from = QStringLiteral(" FROM %1 CROSS JOIN %2 ON %2.rowid=%1.rowid").arg(grams, table);
        where += grams + QStringLiteral(" MATCH ? AND ");
        params << GramIndex::sqliteMatch(column, search.text);
    } else {
        where += candidatesClause(search, column, params);
    }
    const ContainsSearch contains(
        m_db, ContactTextIndex::exactTestColumn(m_db, table + QLatin1Char('.') + column, search.text),
        search.text);
    where += contains.condition() + QStringLiteral(" AND %1.YN=? AND %1.FLGroup<>''").arg(table);
    // The values are bound in placeholder order: match or candidate values first, then the
    // contains value, YN and the inner LIMIT.
    params << contains.value() << false << limit;
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + from + where +
                    QStringLiteral(" LIMIT ?) matches"),
                params)
        .toInt();
}

// Whether the book has its text index is asked once, not at every keystroke and page read.
const ContactTextIndex& ContactStore::textIndex() const
{
    // The cache is mutable and filled on first use, which lets const readers share one index
    // object.
    if (!m_textIndex)
        m_textIndex.emplace(m_db, m_table.table());
    return *m_textIndex;
}

QString ContactStore::candidatesClause(const Search& search, const QString& column,
                                       QVariantList& params) const
{
    if (!search.narrowed)
        return {};
    const ContactTextIndex::Condition candidates = textIndex().candidates(column, search.text);
    // The index may give no condition for a text; the search then goes unnarrowed in this
    // statement.
    if (candidates.sql.isEmpty())
        return {};
    // The candidate values go in before the contains value that searchWhere adds next, matching
    // the order of the placeholders.
    params << candidates.values;
    return candidates.sql + QStringLiteral(" AND ");
}

// The text test comes first: it rules out most rows before the flags are read.
QString ContactStore::searchWhere(const Search& search, QVariantList& params) const
{
    const QString column = m_table.searchColumn(search.item);
    if (column.isEmpty())
        return {};
    QString where = QStringLiteral(" WHERE ") + candidatesClause(search, column, params);
    const ContainsSearch contains(m_db, ContactTextIndex::exactTestColumn(m_db, column, search.text),
                                  search.text);
    params << contains.value() << false;
    return where + contains.condition() + QStringLiteral(" AND YN=? AND FLGroup<>''");
}

ContactPage ContactStore::search(int item, const QString& text, const ContactCursor& after, int limit) const
{
    // Each call repeats startSearch, count included, to decide the narrowing for this page.
    const Search started = startSearch(item, text);
    QVariantList params;
    const QString where = searchWhere(started, params);
    if (where.isEmpty())
        return {};
    const QString sql = selectColumns() + where + kPaging.after(cursorValues(after)) + kPaging.orderBy() +
                        KeysetPaging::limit();
    // The cursor values follow the search values and precede the limit, the order in which the
    // placeholders appear in sql.
    kPaging.bindAfter(params, cursorValues(after));
    params << KeysetPaging::limitValue(limit);
    QSqlQuery query = m_db.query(sql, params);
    return readPage(query, limit);
}

QList<ContactRecord> ContactStore::searchAt(const Search& search, const PageSeek& seek) const
{
    QVariantList params;
    const QString where = searchWhere(search, params);
    if (where.isEmpty())
        return {};
    return readSeek(selectColumns() + where, params, seek);
}

int ContactStore::searchCount(const Search& search) const
{
    // A complete count is exact and below the limit. Otherwise the whole book is counted with the
    // same WHERE, which no longer uses the index.
    if (search.complete)
        return search.counted;
    QVariantList params;
    const QString where = searchWhere(search, params);
    return KeysetPaging::countRows(m_db, QStringLiteral("FROM ") + m_table.table() + where, params);
}

ContactGroupTree ContactStore::groupTree() const
{
    // Group rows (YN true) inside the tree, with field 1 as the group's name.
    const QString sql = QStringLiteral("SELECT FLCode,FLGroup,%1,PaLi FROM %2 WHERE YN=? AND FLGroup<>''")
                            .arg(m_table.fieldColumn(1), m_table.table());
    QList<ContactGroupTree::Group> groups;
    QSqlQuery query = m_db.query(sql, {true});
    while (query.next())
        groups << ContactGroupTree::Group{query.value(0).toString(), query.value(1).toString(),
                                          query.value(2).toString(), query.value(3).toInt(), false};
    // The pseudo group is given as a child of the root at position 0 and flagged, so the tree node
    // can be told apart from stored groups.
    if (quickSaveGroupShownAsPseudo())
        groups << ContactGroupTree::Group{contact_codes::kQuickSaveGroup, contact_codes::kRootGroup,
                                          quickSaveGroupName(), 0, true};
    return ContactGroupTree::build(m_table.rootName(), groups);
}

QList<GroupPathSegment> ContactStore::groupPath(const QString& group) const
{
    QList<GroupPathSegment> path;
    QString code = group;
    // The walk stops at the root, an empty code, a row not in the tree, or after 64 levels. For
    // example, group A under group B under the root gives [B, A].
    for (int level = 0; level < kMaxPathLevels && !code.isEmpty() && !contact_codes::isRoot(code); ++level) {
        const std::optional<ContactRecord> row = findInTree(code);
        if (!row)
            break;
        path.prepend({row->code, row->name()});
        code = row->group;
    }
    return path;
}

QString ContactStore::pathText(const QList<GroupPathSegment>& path)
{
    QStringList names;
    for (const GroupPathSegment& segment : path)
        names << segment.name;
    // For example, the segments "Clients" and "North" give "Clients\North".
    return names.join(QLatin1Char('\\'));
}

QString ContactStore::parentGroup(const QString& group) const
{
    // The root is its own parent, so going up from it stays at the root.
    if (contact_codes::isRoot(group))
        return group;
    const std::optional<ContactRecord> row = findInTree(group);
    return row ? row->group : contact_codes::kRootGroup;
}

QString ContactStore::startGroup(const QString& rememberedCode) const
{
    if (rememberedCode.isEmpty())
        return contact_codes::kRootGroup;
    const std::optional<ContactRecord> row = findInTree(rememberedCode);
    // The window opens on the group that holds the row, not on the row itself.
    return row ? row->group : contact_codes::kRootGroup;
}

bool ContactStore::nameExists(const QString& name) const
{
    const QString sql = QStringLiteral("SELECT FLCode FROM %1 WHERE %2=? LIMIT 1")
                            .arg(m_table.table(), m_table.fieldColumn(1));
    return m_db.scalar(sql, {name}).isValid();
}

bool ContactStore::nameExistsInGroup(const QString& group, const QString& name,
                                     const QString& exceptCode) const
{
    QString sql = QStringLiteral("SELECT FLCode FROM %1 WHERE FLGroup=? AND %2=?")
                      .arg(m_table.table(), m_table.fieldColumn(1));
    QVariantList params{group, name};
    // exceptCode lets a row being renamed or moved leave itself out, so its own current name is
    // not reported as taken.
    if (!exceptCode.isEmpty()) {
        sql += QStringLiteral(" AND FLCode<>?");
        params << exceptCode;
    }
    return m_db.query(sql + QStringLiteral(" LIMIT 1"), params).next();
}

} // namespace parvel
