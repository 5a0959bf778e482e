/*
 * Breaks a message into lines by GBK byte count. The text is first split into characters, keeping
 * surrogate pairs whole, each with its byte length. Passes at 120, 80 and 40 bytes then each
 * insert "\r\n" and keep at most 300 bytes after it. Each pass counts from the start of the text
 * as already broken, including earlier breaks.
 */
#include "shell/tip_text.h"

#include "common/gbk.h"

#include <QVector>

namespace parvel {
namespace {

struct Unit
{
    QString text;
    int bytes;
};

QVector<Unit> splitUnits(const QString& text)
{
    QVector<Unit> units;
    for (int i = 0; i < text.size(); ++i) {
        // A complete surrogate pair is one character; a lone surrogate is a unit of its own.
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString piece = text.mid(i, pair ? 2 : 1);
        units.push_back({piece, gbk::byteLength(piece)});
        if (pair)
            ++i;
    }
    return units;
}

int totalBytes(const QVector<Unit>& units)
{
    int total = 0;
    for (const Unit& unit : units)
        total += unit.bytes;
    return total;
}

// Breaks after the character that holds byte `limit` (1-based): that keeps byte limit+1 too
// when byte `limit` starts a two-byte character.
QVector<Unit> breakAfter(const QVector<Unit>& units, int limit)
{
    QVector<Unit> result;
    int bytes = 0;
    int i = 0;
    // Stops once limit is reached; with limit 40, 39 one-byte characters and then a two-byte one
    // keep 41 bytes before the break.
    for (; i < units.size() && bytes < limit; ++i) {
        result.push_back(units.at(i));
        bytes += units.at(i).bytes;
    }
    result.push_back({QStringLiteral("\r"), 1});
    result.push_back({QStringLiteral("\n"), 1});
    int kept = 0;
    // Stops at the first character that would go past 300 bytes, and drops it and all that follow.
    for (; i < units.size() && kept + units.at(i).bytes <= 300; ++i) {
        result.push_back(units.at(i));
        kept += units.at(i).bytes;
    }
    return result;
}

} // namespace

QString breakTipText(const QString& text)
{
    QVector<Unit> units = splitUnits(text);
    // Later passes break nearer the start, before the earlier breaks, since each counts from byte
    // 1; a text of 120 bytes or less skips the first pass.
    for (int limit : {120, 80, 40}) {
        if (totalBytes(units) > limit)
            units = breakAfter(units, limit);
    }
    QString result;
    for (const Unit& unit : units)
        result += unit.text;
    return result;
}

} // namespace parvel
