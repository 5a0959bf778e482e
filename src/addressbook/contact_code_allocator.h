#pragma once

#include "addressbook/contact_codes.h"

#include <QString>

namespace parvel {

class Database;
class ContactTable;

// New codes and positions for members of a group, read inside the caller's write transaction.
//
// The members of a group are numbered as one sequence whatever the width of their blocks (rows
// added there carry 8 digits, rows moved there 5): a new member gets the largest number in use
// plus one, so gaps are not filled and a moved row continues after the added ones. A code that is
// taken elsewhere in the table (possible when codes of both forms meet) is skipped.
class ContactCodeAllocator
{
public:
    ContactCodeAllocator(const Database& db, const ContactTable& table) : m_db(db), m_table(table) {}

    // The next free member code of `group`; empty when the block is full ("99999" reached in a
    // 5-digit sequence).
    QString nextCode(const QString& group, contact_codes::CodeForm form) const;
    // Largest member number of `group` in either width; 0 for a group without numbered members.
    qint64 largestNumber(const QString& group) const;
    // MAX(PaLi) + 1 of the group; 1 for an empty group.
    int nextPosition(const QString& group) const;

private:
    qint64 largestNumber(const QString& group, int blockWidth) const;
    bool codeExists(const QString& code) const;

    const Database& m_db;
    const ContactTable& m_table;
};

} // namespace parvel
