#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QList>

namespace parvel {

// A web page saved as an "Excel" file, as many shop back offices export orders: each table of
// the page is a sheet, its rows the table's rows, read with libxml2's HTML parser. Cells keep
// their text as written (leading zeros included); a cell spanning columns or rows takes its
// first place, as Excel shows a merged cell.
class HtmlSpreadsheet : public Spreadsheet
{
public:
    // `bytes`: the page, in UTF-8 or GBK. Throws SpreadsheetError when it holds no table.
    HtmlSpreadsheet(const QString& path, const QByteArray& bytes);

    QStringList sheetNames() const override { return m_names; }
    void readRows(int index, const RowSink& sink) const override;

    // Whether the start of a file looks like a web page.
    static bool looksLikeHtml(const QByteArray& head);

private:
    QStringList m_names;
    QList<QList<SheetRow>> m_tables;
};

} // namespace parvel
