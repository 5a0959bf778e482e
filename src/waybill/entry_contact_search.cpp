#include "waybill/entry_contact_search.h"

#include "addressbook/contact_store.h"

#include <QSet>
#include <algorithm>

namespace parvel {
namespace {

// The address book's search item of the pinyin initials (after the sixteen fields).
constexpr int kInitialsItem = ContactTable::kFieldCount;

bool listedBefore(const ContactRecord& a, const ContactRecord& b)
{
    return a.position != b.position ? a.position < b.position : a.code < b.code;
}

} // namespace

bool EntryContactSearch::looksLikeInitials(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
}

QList<ContactRecord> EntryContactSearch::find(const ContactSearchTarget& target, const QString& text,
                                              int limit) const
{
    const ContactStore store(m_db, target.kind);
    QList<ContactRecord> rows = store.search(target.field - 1, text, {}, limit).rows;
    if (target.field != 1 || !looksLikeInitials(text))
        return rows;
    // Both lists are in list order: merge them, each contact once, and keep the first `limit`.
    const QList<ContactRecord> byInitials = store.search(kInitialsItem, text, {}, limit).rows;
    QSet<QString> seen;
    for (const ContactRecord& row : rows)
        seen.insert(row.code);
    for (const ContactRecord& row : byInitials)
        if (!seen.contains(row.code))
            rows << row;
    std::stable_sort(rows.begin(), rows.end(), listedBefore);
    if (rows.size() > limit)
        rows.resize(limit);
    return rows;
}

} // namespace parvel
