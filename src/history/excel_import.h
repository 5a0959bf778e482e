#pragma once

#include "history/import_fields.h"
#include "spreadsheet/spreadsheet.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace parvel {

class Database;

// The user stopped the import; nothing is saved.
class ImportCancelled : public std::exception
{
};

// A cell the import cannot store (a 开单时间 that is no date); the message names its row.
class ImportValueError : public std::runtime_error
{
public:
    explicit ImportValueError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Turns the rows of a worksheet into saved waybills: every row below the first (the header)
// that holds a text in a mapped column becomes one ExpressList row (empty rows and rows with
// text only in columns nobody imports are left out), numbered on from the largest key (PaLi and FLCode, kept
// equal as the waybill save does), with the mapped cells as text, all in one transaction with
// the operation-log row. 报表名称, 寄件人 and 收件人 are always written (empty when unmapped).
// Values are bound, so any text imports, quotes included.
class ExcelImport
{
public:
    // Called after each batch of rows written; it may throw (ImportCancelled) to give up.
    using Progress = std::function<void(int done, int total)>;
    using RowSink = std::function<void(const SheetRow& row)>;
    // Hands the data rows (not the header) to the sink it is given, one at a time.
    using RowSource = std::function<void(const RowSink& sink)>;

    ExcelImport(const Database& main, const QString& userCode) : m_main(main), m_userCode(userCode) {}

    // Whether a data row becomes a waybill: it holds a text in a mapped column.
    static bool isWaybillRow(const SheetRow& row, const ImportMapping& mapping);
    // How many waybills run() makes of these rows.
    static int waybillCount(const SheetRows& rows, const ImportMapping& mapping);
    // The sheet rows (1-based) whose mapped cells hold numbers of more than 15 digits, whose last
    // digits the spreadsheet has lost; at most `limit` of them.
    static QList<int> rowsWithLostDigits(const SheetRows& rows, const ImportMapping& mapping,
                                         int limit = kLostDigitsRowsNamed + 1);
    // Whether a row's mapped cells hold such a number.
    static bool hasLostDigits(const SheetRow& row, const ImportMapping& mapping);
    // The warning that names those rows.
    static QString lostDigitsWarning(const QList<int>& rows);
    static constexpr int kLostDigitsRowsNamed = 20;
    // The operation-log values of an import of this file and sheet.
    static QStringList logValues(const QString& fileName, const QString& sheetText);

    // The template written into 报表名称 when no sheet column feeds it (empty by default).
    void setTemplateName(const QString& name) { m_templateName = name; }

    // Returns the number of waybills saved; throws SqlError or ImportValueError and then saves
    // nothing.
    int run(const SheetRows& rows, const ImportMapping& mapping, const QString& fileName,
            const QString& sheetText, const Progress& progress = {}) const;
    // The same with the data rows streamed from `produce` (a workbook being read), so that only a
    // batch of rows is held; `total` is the number of waybills for the progress (0 when unknown).
    int runRows(const RowSource& produce, int total, const ImportMapping& mapping, const QString& fileName,
                const QString& sheetText, const Progress& progress = {}) const;

private:
    const Database& m_main;
    QString m_userCode;
    QString m_templateName;
};

} // namespace parvel
