#pragma once

#include <QString>
#include <QVariant>

namespace parvel {

class Database;

// "Contains" searches of the list windows: the typed text is found anywhere in the column,
// letters in either case (ASCII letters on SQLite), and %, _ and ! are plain characters.
//
// A list window searches on every keystroke over the whole table, so the test is the cheapest
// one each engine has for the text: a plain substring search (instr / strpos) when the text has
// no letters (names, phone numbers, addresses), a LIKE that ignores case when it has, with an
// ESCAPE clause only when the text holds a wildcard character.
class ContainsSearch
{
public:
    // column must come from the program, never from the user.
    ContainsSearch(const Database& db, const QString& column, const QString& text);

    // The condition, with one "?" for value().
    QString condition() const { return m_condition; }
    QVariant value() const { return m_value; }

    // The LIKE pattern of a text: its wildcards escaped with "!", inside %...%.
    static QString likePattern(const QString& text);

private:
    QString m_condition;
    QVariant m_value;
};

} // namespace parvel
