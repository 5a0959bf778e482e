#pragma once

#include "addressbook/district_index.h"

#include <QString>
#include <QVector>

namespace parvel {

// A province, city and district read from a text position on.
struct RegionParse
{
    qsizetype start = -1;
    qsizetype end = -1;
    QVector<int> places; // every place that fits, all at the deepest level named
    int levels = 0;
    int fullNames = 0;

    int score() const { return levels * 10 + fullNames * 4; }
};

// Reads the names of places one after the other from a text position, each deeper than the one
// before and inside it ("广东 深圳市 南山区"), passing over blanks, repeated names and words that
// stand between them ("市辖区"). A short name that goes on as a street ("陕西南路") is no place.
class RegionReader
{
public:
    explicit RegionReader(const DistrictIndex& index) : m_index(index) {}

    RegionParse read(const QString& s, qsizetype from) const;

private:
    bool takeMatch(const QString& s, qsizetype& pos, RegionParse& parse) const;
    bool takeShortenedDistrict(const QString& s, qsizetype& pos, RegionParse& parse) const;
    bool isRepeat(const DistrictIndex::Match& match, const RegionParse& parse) const;
    QVector<int> fitting(const DistrictIndex::Match& match, const RegionParse& parse) const;

    const DistrictIndex& m_index;
};

} // namespace parvel
