#include "addressbook/region_reader.h"

#include <QRegularExpression>
#include <QStringList>

namespace parvel {
namespace {

using Level = DistrictIndex::Level;

// Texts that say nothing between the names of places ("北京市市辖区东城区", "重庆市县城口县").
bool skipFiller(const QString& s, qsizetype& pos)
{
    static const QStringList fillers{QStringLiteral("自治区直辖县级行政区划"),
                                     QStringLiteral("省直辖县级行政区划"),
                                     QStringLiteral("直辖县级行政区划"),
                                     QStringLiteral("省直辖县"),
                                     QStringLiteral("市辖区"),
                                     QStringLiteral("县"),
                                     QStringLiteral("市"),
                                     QStringLiteral("省")};
    for (const QString& filler : fillers)
        if (QStringView(s).mid(pos).startsWith(filler)) {
            pos += filler.size();
            return true;
        }
    return false;
}

// Whether the text after a short place name makes it part of a street or building name
// ("陕西南路", "重庆路", "北京东路", "上海大厦").
bool continuesAsStreet(const QString& s, qsizetype pos)
{
    static const QRegularExpression street(QStringLiteral(
        "(?:[东西南北中]?(?:路|街|大街|大道|巷|弄|胡同|里|桥)|[一二三四五六七八九十\\d]+路|"
        "广场|大厦|大楼|花园|公园|小区|公寓|宾馆|饭店|酒店|银行|大学|学院|中学|小学|医院|商城|商场|市场|公司|"
        "新村|车站|机场|码头|城)"));
    return street
        .match(s, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

void skipBlanks(const QString& s, qsizetype& pos)
{
    while (pos < s.size() && (s.at(pos) == u' ' || s.at(pos) == u':'))
        ++pos;
}

} // namespace

RegionParse RegionReader::read(const QString& s, qsizetype from) const
{
    RegionParse parse;
    qsizetype pos = from;
    for (int step = 0; step < 12; ++step) {
        skipBlanks(s, pos);
        if (pos >= s.size())
            break;
        if (takeMatch(s, pos, parse))
            continue;
        qsizetype afterFiller = pos;
        if (parse.levels > 0 && skipFiller(s, afterFiller) && takeMatch(s, afterFiller, parse)) {
            pos = afterFiller;
            continue;
        }
        if (takeShortenedDistrict(s, pos, parse))
            continue;
        break;
    }
    return parse;
}

// Takes the longest name at `pos` that goes deeper than what was read; a name repeated after
// it was read is passed over. Moves `pos` behind what it took.
bool RegionReader::takeMatch(const QString& s, qsizetype& pos, RegionParse& parse) const
{
    for (const DistrictIndex::Match& match : m_index.matchesAt(s, pos)) {
        if (match.shortForm() && continuesAsStreet(s, pos + match.length))
            continue;
        QVector<int> deeper = fitting(match, parse);
        if (deeper.isEmpty() && parse.levels > 0 && !match.shortForm() && isRepeat(match, parse)) {
            pos += match.length;
            parse.end = pos;
            return true;
        }
        if (deeper.isEmpty()) {
            // "重庆攀枝花市": a lone short province is dropped for a full name that contradicts it.
            if (parse.levels == 1 && parse.fullNames == 0 && !match.shortForm()) {
                parse = RegionParse();
                deeper = fitting(match, parse);
            }
            if (deeper.isEmpty())
                continue;
        }
        if (parse.start < 0)
            parse.start = pos;
        pos += match.length;
        parse.end = pos;
        parse.places = deeper;
        ++parse.levels;
        if (!match.shortForm())
            ++parse.fullNames;
        return true;
    }
    return false;
}

// Inside a known city a district written with a shortened name: "南京市雨花区" for 雨花台区. Only
// one district of the city may fit.
bool RegionReader::takeShortenedDistrict(const QString& s, qsizetype& pos, RegionParse& parse) const
{
    static const QString levelWords = QStringLiteral("区县市旗");
    if (parse.places.size() != 1)
        return false;
    int city = parse.places.first();
    if (m_index.place(city).level == Level::Province)
        city = m_index.onlyChild(city);
    if (city < 0 || m_index.place(city).level != Level::City)
        return false;
    int found = -1;
    qsizetype foundLength = 0;
    for (int district : m_index.children(city)) {
        const QString stem = DistrictIndex::shortName(m_index.place(district).name);
        for (qsizetype length = stem.size() - 1; length >= 2; --length) {
            const qsizetype word = pos + length;
            if (word < s.size() && levelWords.contains(s.at(word)) &&
                QStringView(s).mid(pos, length) == QStringView(stem).left(length)) {
                if (found >= 0 && found != district)
                    return false;
                found = district;
                foundLength = length + 1;
                break;
            }
        }
    }
    if (found < 0)
        return false;
    pos += foundLength;
    parse.end = pos;
    parse.places = {found};
    ++parse.levels;
    return true;
}

bool RegionReader::isRepeat(const DistrictIndex::Match& match, const RegionParse& parse) const
{
    for (int place : match.places)
        for (int read : parse.places)
            if (m_index.ancestor(read, m_index.place(place).level) == place)
                return true;
    return false;
}

// The places of `match` below what was read and inside it, at their shallowest level.
QVector<int> RegionReader::fitting(const DistrictIndex::Match& match, const RegionParse& parse) const
{
    QVector<int> result;
    int shallowest = 3;
    for (int place : match.places) {
        const Level level = m_index.place(place).level;
        if (!parse.places.isEmpty()) {
            const Level readLevel = m_index.place(parse.places.first()).level;
            if (level <= readLevel || !parse.places.contains(m_index.ancestor(place, readLevel)))
                continue;
        }
        if (int(level) < shallowest) {
            shallowest = int(level);
            result.clear();
        }
        if (int(level) == shallowest)
            result << place;
    }
    return result;
}

} // namespace parvel
