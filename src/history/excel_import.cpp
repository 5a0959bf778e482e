/*
 * Turns worksheet rows into ExpressList inserts. targetsOf() turns the mapping into an ordered
 * list of columns to write. runRows() then streams each qualifying row into a buffer of bound
 * values and writes the buffer as one multi-row INSERT per batch, inside a transaction that locks
 * the serial counter so the keys it hands out stay unique. The static helpers count waybill rows,
 * find cells whose digits the spreadsheet lost, and build the warning and the log values. A throw
 * before commit(), whether SqlError, ImportValueError from a date or ImportCancelled from the
 * progress callback, leaves the transaction uncommitted.
 */
#include "history/excel_import.h"

#include "db/database.h"
#include "db/prepared_statement.h"
#include "db/sql_values.h"
#include "shell/operation_log.h"
#include "waybill/waybill_store.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <optional>

namespace parvel {
namespace {

// Rows are inserted a few per statement: fewer round trips to a server, while SQLite, whose
// cost per bound parameter grows with the number of parameters in a statement, stays fast.
constexpr int kParametersPerStatement = 120;

// The mapping box whose column is parsed by dateValue() rather than stored as plain text.
const QString kDateBox = QStringLiteral("XT2");

// One column of the insert and where its value comes from.
struct Target
{
    QString column;
    int sheetColumn; // 1-based, 0 writes `constant`
    bool isDate;
    // Used only when sheetColumn is 0: the template name for the template box, empty text
    // otherwise.
    QString constant;
};

const QString kTemplateBox = QStringLiteral("XT1");

// Targets follow the order of importFields(), which is also the order the values are appended in.
// The template, ZY1 and DW1 boxes are always included; an unmapped one gets sheetColumn 0 through
// qMax. For example, ZY1 mapped to 0 gives a target that writes empty text.
QList<Target> targetsOf(const ImportMapping& mapping, const QString& templateName)
{
    QList<Target> targets;
    for (const ImportField& field : importFields()) {
        const int column = mapping.value(field.box);
        const bool always = field.box == kTemplateBox || field.box == QLatin1String("ZY1") ||
                            field.box == QLatin1String("DW1");
        if (column > 0 || always)
            targets.append({field.column, qMax(0, column), field.box == kDateBox,
                            field.box == kTemplateBox ? templateName : QString()});
    }
    return targets;
}

// A 开单时间 cell: empty stays empty; dates as shops write them, with or without a time.
QVariant dateValue(const QString& cell, int sheetRow)
{
    const QString text = cell.trimmed();
    // An empty cell stores a null date rather than raising an error.
    if (text.isEmpty())
        return sqlDate(QDate());
    // Keeps the text before the first space, then before a 'T', so any time part is dropped before
    // the formats are tried.
    const QString day = text.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    // The formats are tried in order and the first valid date wins; M and d accept one or two
    // digits.
    for (const QString& format :
         {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy.M.d"),
          QStringLiteral("yyyy年M月d日"), QStringLiteral("yyyyMMdd")}) {
        const QDate date = QDate::fromString(day, format);
        if (date.isValid())
            return sqlDate(date);
    }
    // sheetRow is 1-based, as the user sees it in the spreadsheet.
    throw ImportValueError(QStringLiteral("第%1行的开单时间“%2”不是日期").arg(sheetRow).arg(text));
}

QString paddedOrCut(const QString& text)
{
    // Pads to exactly 40 characters and truncates longer names, so the log fields have a fixed
    // width.
    return text.leftJustified(40, QLatin1Char(' '), true);
}

} // namespace

QStringList ExcelImport::logValues(const QString& fileName, const QString& sheetText)
{
    return {QStringLiteral("文件名:"), paddedOrCut(fileName), QStringLiteral("工作表:"),
            paddedOrCut(sheetText)};
}

bool ExcelImport::isWaybillRow(const SheetRow& row, const ImportMapping& mapping)
{
    // Mapped columns are 1-based, while row.cell() takes a 0-based index; a null cell means that
    // column holds nothing.
    for (const int column : mapping)
        if (column > 0 && row.cell(column - 1))
            return true;
    return false;
}

int ExcelImport::waybillCount(const SheetRows& rows, const ImportMapping& mapping)
{
    const QList<int> columns = mappedColumns(mapping);
    int count = 0;
    // Row 0 is the header; each later row counts once if any listed column holds a cell.
    for (qsizetype r = 1; r < rows.size(); ++r)
        count += std::any_of(columns.begin(), columns.end(),
                             [&](int column) { return rows.at(r).cell(column) != nullptr; });
    return count;
}

bool ExcelImport::hasLostDigits(const SheetRow& row, const ImportMapping& mapping)
{
    for (const int column : mapping) {
        const SheetCell* cell = column > 0 ? row.cell(column - 1) : nullptr;
        if (cell && cell->lostDigits)
            return true;
    }
    return false;
}

QList<int> ExcelImport::rowsWithLostDigits(const SheetRows& rows, const ImportMapping& mapping, int limit)
{
    QList<int> found;
    // Stops after `limit` rows. The default is one more than the rows the warning names, so the
    // warning can tell whether to add "等".
    for (qsizetype r = 1; r < rows.size() && found.size() < limit; ++r)
        if (hasLostDigits(rows.at(r), mapping))
            found << rows.at(r).number() + 1;
    return found;
}

QString ExcelImport::lostDigitsWarning(const QList<int>& rows)
{
    QStringList numbers;
    for (const int row : rows.mid(0, kLostDigitsRowsNamed))
        numbers << QString::number(row);
    // The suffix is added only when more rows were found than the warning names.
    const QString more = rows.size() > kLostDigitsRowsNamed ? QStringLiteral("等") : QString();
    return QStringLiteral("第%1行%2的数字超过15位，表格只保存了前15位，末尾的数字已丢失（显示为0），"
                          "请在原表格中把这些列设为文本后重新导出")
        .arg(numbers.join(QStringLiteral("、")), more);
}

int ExcelImport::run(const SheetRows& rows, const ImportMapping& mapping, const QString& fileName,
                     const QString& sheetText, const Progress& progress) const
{
    const auto produce = [&rows](const RowSink& sink) {
        for (qsizetype r = 1; r < rows.size(); ++r)
            sink(rows.at(r));
    };
    return runRows(produce, waybillCount(rows, mapping), mapping, fileName, sheetText, progress);
}

int ExcelImport::runRows(const RowSource& produce, int total, const ImportMapping& mapping,
                         const QString& fileName, const QString& sheetText, const Progress& progress) const
{
    const QList<Target> targets = targetsOf(mapping, m_templateName);
    // FLCode and PaLi come first and receive the same key, pushed twice for each row.
    QStringList columns{QStringLiteral("FLCode"), QStringLiteral("PaLi")};
    for (const Target& target : targets)
        columns << target.column;
    // For example, 30 targets plus the 2 key columns give 120/32 = 3 rows per statement; qMax
    // keeps at least 1 row when there are more than 120 columns.
    const int batch = qMax(1, kParametersPerStatement / int(columns.size()));
    const auto insertOf = [&](int rowCount) {
        const QString marks = QLatin1Char('(') +
                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                              QLatin1Char(')');
        return QStringLiteral("INSERT INTO ExpressList(%1) VALUES%2")
            .arg(columns.join(QLatin1Char(',')), QStringList(rowCount, marks).join(QLatin1Char(',')));
    };

    Transaction transaction(m_main);
    // Locked before nextSerial() is read, so no other writer can take the same keys before the
    // commit.
    m_main.lockSerial(QStringLiteral("ExpressList"));
    int key = WaybillStore(m_main).nextSerial();
    // Prepared when the first full batch is there; a batch of rows is all the import holds.
    std::optional<PreparedStatement> fullBatch;
    QVariantList values;
    int buffered = 0;
    int saved = 0;
    const auto flush = [&] {
        // Full batches reuse one prepared statement. A final partial batch gets a statement sized
        // to its own row count.
        if (buffered == batch) {
            if (!fullBatch)
                fullBatch.emplace(m_main, insertOf(batch));
            fullBatch->exec(values);
        } else if (buffered > 0) {
            PreparedStatement(m_main, insertOf(buffered)).exec(values);
        }
        saved += buffered;
        values.clear();
        buffered = 0;
        // The callback may throw ImportCancelled, which leaves runRows() before the commit.
        if (progress)
            progress(saved, total);
    };
    produce([&](const SheetRow& row) {
        // A row with no mapped text uses no key, so saved keys stay consecutive.
        if (!isWaybillRow(row, mapping))
            return;
        values << key << key;
        ++key;
        for (const Target& target : targets) {
            const QString cell = target.sheetColumn > 0 ? row.value(target.sheetColumn - 1) : target.constant;
            // Row numbers passed to dateValue() are 1-based; a date that cannot be read throws
            // here, in the middle of the stream.
            values << (target.isDate ? dateValue(cell, row.number() + 1) : QVariant(cell));
        }
        if (++buffered == batch)
            flush();
    });
    // Writes the rows left over after the last full batch.
    if (buffered > 0)
        flush();
    // The log row is written in the same transaction, so it is saved only together with the
    // waybills.
    writeOperationLog(m_main, m_userCode, QStringLiteral("基本"), QStringLiteral("Excel导入"),
                      logValues(fileName, sheetText));
    transaction.commit();
    // Runs after the commit, refreshing the statistics of the grown table.
    m_main.analyze({QStringLiteral("ExpressList")});
    return saved;
}

} // namespace parvel
