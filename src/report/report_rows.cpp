/*
 * Reads numbers at fixed places in a print style's settings text and turns a list's record count
 * into the rows to print, padded to whole pages when fixed rows are on.
 */
#include "report/report_rows.h"

namespace parvel::report_rows {
namespace {

int numberAt(const QString& settings, int first, int length)
{
    bool ok = false;
    // first is 1-based; a settings text too short or not numeric there yields 0.
    const int value = settings.mid(first - 1, length).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool fixedRows(const QString& settings)
{
    return settings.mid(1, 1) == QLatin1String("1");
}

int fixedRowCount(const QString& settings)
{
    return numberAt(settings, 3, 3);
}

int dataRowHeight(const QString& settings)
{
    return numberAt(settings, 6, 3);
}

ReportRowPlan prepareReportRows(const QString& settings, int listedRows)
{
    const int listed = qMax(0, listedRows);
    if (!fixedRows(settings))
        return {listed, false};
    const int perPage = qMax(1, fixedRowCount(settings));
    // Ceiling division: 7 listed rows at 5 per page give 2 pages, 10 rows; 0 rows still give one
    // page.
    const int pages = qMax(1, (listed + perPage - 1) / perPage);
    return {pages * perPage, true};
}

} // namespace parvel::report_rows
