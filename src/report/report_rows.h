#pragma once

#include <QString>

namespace parvel {

// How many rows a list prints, from the settings text of the chosen print style: character 2 is
// "1" for a fixed number of rows per page, characters 3-5 that number, characters 6-8 the
// height of a data row.
struct ReportRowPlan
{
    // Rows the report prints; rows past the end of the list print empty.
    int rowCount = 0;
    // With fixed rows the list's row numbers print plain (no group marks "->").
    bool plainRowNumbers = false;
};

namespace report_rows {

// Character 2 is "1".
bool fixedRows(const QString& settings);
// Characters 3-5 as a number (0 for a text that is no number).
int fixedRowCount(const QString& settings);
// Characters 6-8 as a number (0 for a text that is no number).
int dataRowHeight(const QString& settings);

// listedRows = the number of the last list row that holds a record. With fixed rows of k per
// page the count is padded to whole pages: k for up to k rows, else the next multiple of k (a
// row count of 0 or one that is no number counts as 1 per page).
ReportRowPlan prepareReportRows(const QString& settings, int listedRows);

} // namespace report_rows
} // namespace parvel
