/*
 * Fills `[名称]` placeholders by scanning for bracket pairs, asking the lookup for each name and
 * turning the value into text through fieldText; text between and after placeholders is copied as
 * it is.
 */
#include "report/placeholder_text.h"

#include <QDate>

namespace parvel {

namespace {

QString fieldText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // A true flag prints a check mark and false prints nothing, so a checkbox field on a form
    // stays blank.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("√") : QString();
    return value.toString();
}

} // namespace

QString fillPlaceholders(const QString& text, const FieldLookup& lookup)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            result += text.mid(pos);
            break;
        }
        // A second "[" before the "]" starts the candidate name afresh: "[[名称]" keeps one "[".
        const qsizetype inner = text.lastIndexOf(QLatin1Char('['), close);
        result += text.mid(pos, inner - pos);
        const QVariant value = lookup(text.mid(inner + 1, close - inner - 1));
        result += value.isValid() ? fieldText(value) : text.mid(inner, close - inner + 1);
        pos = close + 1;
    }
    return result;
}

} // namespace parvel
