#pragma once

#include "addressbook/contact_record.h"
#include "waybill/entry_rules.h"

#include <QList>
#include <QString>

namespace parvel {

class Database;

// The contact search under a typed chooser of the entry window: contacts whose name (or
// company) contains the text, through the address book's search; a name search in letters
// also finds contacts by their pinyin initials ("zs" finds 张三), as the address book does.
// Rows come in list order; only the first `limit` are read, so a keystroke stays cheap in a
// large address book.
class EntryContactSearch
{
public:
    static constexpr int kDefaultLimit = 200;

    explicit EntryContactSearch(const Database& db) : m_db(db) {}

    QList<ContactRecord> find(const ContactSearchTarget& target, const QString& text,
                              int limit = kDefaultLimit) const;

    // True when the text is made of ASCII letters only, the only texts pinyin initials match.
    static bool looksLikeInitials(const QString& text);

private:
    const Database& m_db;
};

} // namespace parvel
