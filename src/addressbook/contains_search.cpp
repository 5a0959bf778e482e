/*
 * Builds a parameterised condition and its bound value that find a text anywhere in a column. The
 * choice depends on the engine and the text. Text without letters uses a substring function. Text
 * with letters uses a case-ignoring LIKE, with an ESCAPE clause only when it holds %, _ or !.
 */
#include "addressbook/contains_search.h"

#include "db/database.h"

namespace parvel {
namespace {

bool hasLetters(const QString& text)
{
    // Digits, punctuation and caseless scripts such as Chinese are equal in both cases, so "13800"
    // or a Chinese name counts as having no letters.
    return text.toLower() != text.toUpper();
}

bool hasWildcards(const QString& text)
{
    // '!' counts because it is the escape character, so a literal one must be escaped too.
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) ||
           text.contains(QLatin1Char('!'));
}

} // namespace

ContainsSearch::ContainsSearch(const Database& db, const QString& column, const QString& text)
{
    const bool postgres = db.engine() == Engine::Postgres;
    if (!hasLetters(text)) {
        // An empty text is found in every value, as in LIKE '%%'.
        m_condition =
            (postgres ? QStringLiteral("strpos(%1,?)>0") : QStringLiteral("instr(%1,?)>0")).arg(column);
        // The raw text is bound, so the substring functions need no escaping.
        m_value = text;
        return;
    }
    // SQLite's LIKE already ignores the case of ASCII letters; PostgreSQL's does not.
    m_condition = column + (postgres ? QStringLiteral(" ILIKE ?") : QStringLiteral(" LIKE ?"));
    if (hasWildcards(text)) {
        m_condition += QStringLiteral(" ESCAPE '!'");
        // For example, "a_b" becomes "%a!_b%", matching only a literal underscore.
        m_value = likePattern(text);
    } else {
        m_value = QLatin1Char('%') + text + QLatin1Char('%');
    }
}

QString ContainsSearch::likePattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (QChar c : text) {
        // Each escapable character is preceded by '!'; everything else is copied unchanged.
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

} // namespace parvel
