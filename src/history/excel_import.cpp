#include "history/excel_import.h"

#include "db/database.h"
#include "db/prepared_statement.h"
#include "db/sql_values.h"
#include "shell/operation_log.h"
#include "waybill/waybill_store.h"

#include <QDate>
#include <QDateTime>

namespace parvel {
namespace {

// Rows are inserted a few per statement: fewer round trips to a server, while SQLite, whose
// cost per bound parameter grows with the number of parameters in a statement, stays fast.
constexpr int kParametersPerStatement = 120;

const QString kDateBox = QStringLiteral("XT2");

struct Target
{
    QString column;
    int sheetColumn; // 1-based, 0 writes an empty text
    bool isDate;
};

QList<Target> targetsOf(const ImportMapping& mapping)
{
    QList<Target> targets;
    for (const ImportField& field : importFields()) {
        const int column = mapping.value(field.box);
        const bool always = field.box == QLatin1String("XT1") || field.box == QLatin1String("ZY1") ||
                            field.box == QLatin1String("DW1");
        if (column > 0 || always)
            targets.append({field.column, qMax(0, column), field.box == kDateBox});
    }
    return targets;
}

// A 开单时间 cell: empty stays empty; dates as shops write them, with or without a time.
QVariant dateValue(const QString& cell, int sheetRow)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return sqlDate(QDate());
    const QString day = text.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    for (const QString& format :
         {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy.M.d"),
          QStringLiteral("yyyy年M月d日"), QStringLiteral("yyyyMMdd")}) {
        const QDate date = QDate::fromString(day, format);
        if (date.isValid())
            return sqlDate(date);
    }
    throw ImportValueError(QStringLiteral("第%1行的开单时间“%2”不是日期").arg(sheetRow).arg(text));
}

QString paddedOrCut(const QString& text)
{
    return text.leftJustified(40, QLatin1Char(' '), true);
}

} // namespace

QStringList ExcelImport::logValues(const QString& fileName, const QString& sheetText)
{
    return {QStringLiteral("文件名:"), paddedOrCut(fileName), QStringLiteral("工作表:"),
            paddedOrCut(sheetText)};
}

int ExcelImport::run(const SheetRows& rows, const ImportMapping& mapping, const QString& fileName,
                     const QString& sheetText, const Progress& progress) const
{
    const QList<Target> targets = targetsOf(mapping);
    QStringList columns{QStringLiteral("FLCode"), QStringLiteral("PaLi")};
    for (const Target& target : targets)
        columns << target.column;
    const int total = waybillCount(rows);
    const int batch = qBound(1, kParametersPerStatement / int(columns.size()), qMax(1, total));
    const auto insertOf = [&](int rowCount) {
        const QString marks = QLatin1Char('(') +
                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                              QLatin1Char(')');
        return QStringLiteral("INSERT INTO ExpressList(%1) VALUES%2")
            .arg(columns.join(QLatin1Char(',')), QStringList(rowCount, marks).join(QLatin1Char(',')));
    };

    Transaction transaction(m_main);
    m_main.lockSerial(QStringLiteral("ExpressList"));
    int key = WaybillStore(m_main).nextSerial();
    PreparedStatement fullBatch(m_main, insertOf(batch));
    QVariantList values;
    for (int first = 1; first <= total; first += batch) {
        const int last = qMin(total, first + batch - 1);
        values.clear();
        for (int r = first; r <= last; ++r, ++key) {
            const QStringList& row = rows.at(r);
            values << key << key;
            for (const Target& target : targets) {
                const QString cell = target.sheetColumn > 0 ? row.value(target.sheetColumn - 1) : QString();
                values << (target.isDate ? dateValue(cell, r + 1) : QVariant(cell));
            }
        }
        if (last - first + 1 == batch)
            fullBatch.exec(values);
        else
            PreparedStatement(m_main, insertOf(last - first + 1)).exec(values);
        if (progress)
            progress(last, total);
    }
    writeOperationLog(m_main, m_userCode, QStringLiteral("基本"), QStringLiteral("Excel导入"),
                      logValues(fileName, sheetText));
    transaction.commit();
    m_main.analyze({QStringLiteral("ExpressList")});
    return total;
}

} // namespace parvel
