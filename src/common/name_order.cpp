#include "common/name_order.h"

#include "common/gbk.h"
#include "common/pinyin_initials.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMap>

namespace parvel {
namespace {

const QCollator& chineseCollator()
{
    // One per thread: a collator is not meant to be shared between threads.
    thread_local const QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    return collator;
}

struct CommonCharacter
{
    QChar character;
    QChar initial; // of its most common reading, from the pinyin tables
};

// GB2312's first level (GBK B0A1-D7F9): the 3 755 common characters, listed in pinyin order of
// their most common reading.
QList<CommonCharacter> commonCharacters()
{
    QList<CommonCharacter> characters;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char code[] = {char(lead), char(trail)};
            const QString character = gbk::decode(QByteArray(code, 2));
            const QString initial = pinyin::charInitials(character, true);
            if (character.size() == 1 && initial.size() == 1 && initial.at(0).isLetter())
                characters << CommonCharacter{character.at(0), initial.at(0)};
        }
    }
    return characters;
}

using Run = QPair<qsizetype, qsizetype>; // [begin, end) in the list

// Runs of three and more characters under one initial; a lone character under another initial
// inside a run is one GB2312 reads differently.
QList<Run> runsOfInitials(const QList<CommonCharacter>& characters)
{
    QList<Run> runs;
    for (qsizetype begin = 0, end = 0; begin < characters.size(); begin = end) {
        while (end < characters.size() && characters.at(end).initial == characters.at(begin).initial)
            ++end;
        if (end - begin >= 3)
            runs << Run(begin, end);
    }
    return runs;
}

// Where each initial starts in the collation: the first, in the collation's order, of the
// characters of its runs. A character the collation files before the first of the runs of the
// initial before is read differently there and starts nothing.
QMap<QChar, QChar> collationStarts(const QList<CommonCharacter>& characters, const QList<Run>& runs)
{
    const QCollator& collator = chineseCollator();
    QMap<QChar, QChar> runFirst;
    for (const Run& run : runs)
        if (!runFirst.contains(characters.at(run.first).initial))
            runFirst.insert(characters.at(run.first).initial, characters.at(run.first).character);
    QMap<QChar, QChar> starts;
    for (const Run& run : runs) {
        const QChar initial = characters.at(run.first).initial;
        const auto own = runFirst.constFind(initial);
        const QString floor = own == runFirst.cbegin() ? QString() : QString(*std::prev(own));
        for (qsizetype i = run.first; i < run.second; ++i) {
            const QString character(characters.at(i).character);
            if (!floor.isEmpty() && collator.compare(character, floor) <= 0)
                continue;
            const auto start = starts.constFind(initial);
            if (start == starts.cend() || collator.compare(character, QString(*start)) < 0)
                starts.insert(initial, characters.at(i).character);
        }
    }
    return starts;
}

QChar collatedInitial(const QMap<QChar, QChar>& starts, QChar character)
{
    QChar initial;
    for (auto start = starts.cbegin(); start != starts.cend(); ++start)
        if (chineseCollator().compare(QString(start.value()), QString(character)) <= 0)
            initial = start.key();
    return initial;
}

// The collation files a few common characters under a rarer reading than GB2312 and the pinyin
// tables (长 as zhǎng beside 张, not as cháng beside 常), so 长途 would follow 顺丰. Each of
// them is collated as its neighbour in GB2312's list, which shares its reading there.
QHash<QChar, QChar> buildStandIns()
{
    const QList<CommonCharacter> characters = commonCharacters();
    const QMap<QChar, QChar> starts = collationStarts(characters, runsOfInitials(characters));
    QHash<QChar, QChar> standIns;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (collatedInitial(starts, characters.at(i).character) == characters.at(i).initial)
            continue;
        const qsizetype neighbour = i > 0 ? i - 1 : i + 1;
        if (neighbour < characters.size())
            standIns.insert(characters.at(i).character, characters.at(neighbour).character);
    }
    return standIns;
}

const QHash<QChar, QChar>& standIns()
{
    static const QHash<QChar, QChar> table = buildStandIns();
    return table;
}

// What the collation compares: Chinese characters in their common reading, each after a mark
// that sorts after every letter and digit, so names in letters come before Chinese ones as on
// the desk's other programs (the Chinese collation by itself puts Chinese first).
QString collationKey(const QString& name)
{
    QString key;
    key.reserve(name.size() * 2);
    for (const QChar c : name) {
        if (c.script() == QChar::Script_Han)
            key += QChar(0xFFFF);
        key += standIns().value(c, c);
    }
    return key;
}

} // namespace

bool nameLess(const QString& a, const QString& b)
{
    const QCollator& collator = chineseCollator();
    int order = collator.compare(collationKey(a), collationKey(b));
    if (order == 0)
        order = collator.compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

void sortByName(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), nameLess);
}

} // namespace parvel
