/*
 * Builds a printable, length-limited excerpt of a text for messages: each character is kept as it
 * is, or escaped when isInvisible says so, and the excerpt stops with "…" at the first character
 * that would not fit.
 */
#include "common/message_excerpt.h"

namespace parvel {

namespace {

bool isInvisible(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        // Besides the listed categories, U+FFFD, the mark left by failed decoding, is escaped too.
        return c == QChar::ReplacementCharacter;
    }
}

QString escaped(QChar c)
{
    const bool small = c.unicode() < 0x100;
    const QString hex = QString::number(c.unicode(), 16).toUpper().rightJustified(small ? 2 : 4, u'0');
    return (small ? QStringLiteral("\\x") : QStringLiteral("\\u")) + hex;
}

} // namespace

QString messageExcerpt(const QString& text, int maxChars)
{
    QString excerpt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair of surrogates is one visible character.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString shown = pair ? text.mid(i, 2) : isInvisible(c) ? escaped(c) : QString(c);
        if (excerpt.size() + shown.size() > maxChars)
            return excerpt + QStringLiteral("…");
        excerpt += shown;
        // Skips the low half of a pair already copied; a lone surrogate is escaped as
        // Other_Surrogate.
        i += pair;
    }
    return excerpt;
}

} // namespace parvel
