#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace parvel {

// Writes one sheet of texts as an .xlsx workbook. Every cell is a text cell, so numbers such as
// waybill numbers, phone numbers and post codes keep their leading zeros and all their digits.
// Rows are written top to bottom and not kept in memory. The workbook is written under a
// temporary name in the target's folder and takes the target's name only when it is complete;
// a workbook given up (or failing) leaves no file behind.
class XlsxWriter
{
public:
    XlsxWriter();
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // False, with a message in *error, when the folder cannot take the file.
    bool open(const QString& path, const QString& sheetName, QString* error);
    // Width of a column as a grid shows it, in pixels.
    void setColumnWidth(int column, int pixels);
    bool writeRow(const QStringList& cells);
    // Finishes the file and gives it its name; false, with a message, when it could not be.
    bool commit(QString* error);

    // The longest text one cell holds; longer texts are cut there.
    static constexpr int kMaxCellText = 32767;

private:
    void discard();

    struct Workbook;
    std::unique_ptr<Workbook> m_book;
    QString m_path;
    QString m_temporary;
    int m_row = 0;
    QString m_error;
};

} // namespace parvel
