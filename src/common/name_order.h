#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace parvel {

// Lists "in name order" follow the Chinese collation (pinyin: 长 < 示 < 顺), as a desk in China
// reads them, never the order of the character codes; names in letters and digits come first.
// Names the collation holds equal are ordered by character codes, the same on every machine.
bool nameLess(const QString& a, const QString& b);

void sortByName(QStringList& names);

// Sorts rows by the name `nameOf` gives; rows with equal names keep their order.
template <typename Row, typename NameOf> void sortByName(QList<Row>& rows, NameOf nameOf)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [&nameOf](const Row& a, const Row& b) { return nameLess(nameOf(a), nameOf(b)); });
}

} // namespace parvel
