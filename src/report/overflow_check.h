#pragma once

#include <QList>
#include <QString>

namespace parvel {

class ReportRenderer;

// A text item whose text does not fit its box at the size it is printed.
struct TextOverflow
{
    int page = 0;
    QString name;
    QString text;

    bool operator==(const TextOverflow&) const = default;
};

// Every visible text item, on every page, whose wrapped text is taller or wider than the area
// inside its box: the part beyond the box would be cut off on paper. Printing is not stopped by
// it; callers list the items so the user can shorten the text or enlarge the box.
QList<TextOverflow> findTextOverflow(const ReportRenderer& renderer);

} // namespace parvel
