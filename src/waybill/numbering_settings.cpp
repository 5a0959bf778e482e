/*
 * Loads, checks and saves the numbering columns of every ReportExp template. readRows turns each
 * row into the texts the user edits and sorts them by template name. save runs check first and
 * stops at the first row whose current number or increment text does not parse. Only then does it
 * update every row by Code and add one operation-log row, all inside a single transaction. A
 * refusal writes nothing, and an SQL error is logged as a warning and reported as Failed.
 */
#include "waybill/numbering_settings.h"

#include "common/name_order.h"
#include "db/database.h"
#include "db/sql_values.h"
#include "shell/operation_log.h"

#include <QSqlQuery>
#include <QtDebug>
#include <algorithm>
#include <optional>

namespace parvel {
namespace {

using Status = NumberingSaveResult::Status;

// An empty text passes. Otherwise every character must be an ASCII digit and the whole must fit a
// qlonglong. "0012" passes, "-5" and "1e3" fail the digit test, and twenty nines fail the fit
// test.
bool isCurrentNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    const bool digits = std::all_of(trimmed.begin(), trimmed.end(),
                                    [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    bool fits = false;
    trimmed.toLongLong(&fits);
    return digits && fits;
}

// An empty increment is 0.
std::optional<int> incrementValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // toInt accepts a sign, so "-3" passes as -3, while "1.5" or a value beyond int range fails.
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

NumberingSaveResult refusal(int row, const QString& column)
{
    // The message shows the row 1-based while `row` stays 0-based for the caller to select, so a
    // refusal at index 0 reads 第1行.
    return {{Status::Refused, QStringLiteral("第%1行的【%2】只能为数字").arg(row + 1).arg(column)}, row};
}

} // namespace

QStringList NumberingSettings::checkRuleChoices()
{
    return {QString(), QStringLiteral("EMS"), QStringLiteral("顺丰")};
}

QList<NumberingSettingsRow> NumberingSettings::readRows() const
{
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT Code,FullName,AutoNo,BeFore,Numbe,Effect,Suffix,Qty FROM ReportExp"));
    QList<NumberingSettingsRow> rows;
    // A NULL Qty reads as 0 through toInt and is shown as "0".
    while (q.next())
        rows << NumberingSettingsRow{q.value(0).toInt(),    q.value(1).toString(),
                                     readBool(q.value(2)),  q.value(3).toString(),
                                     q.value(4).toString(), q.value(5).toString(),
                                     q.value(6).toString(), QString::number(q.value(7).toInt())};
    // Rows come back in table order, so they are put in template-name order here.
    sortByName(rows, [](const NumberingSettingsRow& row) { return row.templateName; });
    return rows;
}

std::optional<NumberingSaveResult> NumberingSettings::check(const QList<NumberingSettingsRow>& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (!isCurrentNumber(rows.at(i).currentNumber))
            return refusal(i, QStringLiteral("当前编号"));
        if (!incrementValue(rows.at(i).increment))
            return refusal(i, QStringLiteral("递增值"));
    }
    return std::nullopt;
}

NumberingSaveResult NumberingSettings::save(const QList<NumberingSettingsRow>& rows,
                                            const QString& userCode) const
{
    // Validation happens before the transaction opens, so a refused save never reaches the
    // database.
    if (std::optional<NumberingSaveResult> refused = check(rows))
        return *refused;
    try {
        Transaction transaction(m_db);
        const QString sql = QStringLiteral(
            "UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Effect=?,Suffix=?,Qty=? WHERE Code=?");
        for (int i = 0; i < rows.size(); ++i) {
            const NumberingSettingsRow& row = rows.at(i);
            // The current number is stored trimmed. The increment is dereferenced without a test
            // because check has already accepted every row.
            const int touched =
                m_db.exec(sql, {row.autoNumber, row.prefix, row.currentNumber.trimmed(), row.checkRule,
                                row.suffix, *incrementValue(row.increment), row.code});
            // A count other than one means no template has that Code. Throwing skips commit and
            // lands in the catch below, so the rows already updated in this loop are not kept.
            if (touched != 1)
                throw SqlError(sql,
                               QStringLiteral("row %1: no template with Code %2").arg(i + 1).arg(row.code));
        }
        writeOperationLog(m_db, userCode, QStringLiteral("系统管理"), kWindowCaption);
        transaction.commit();
        return {{Status::Done, kSaved}, -1};
    } catch (const SqlError& error) {
        qWarning("numbering configuration not saved: %s", error.what());
        return {{Status::Failed, kSaveFailed}, -1};
    }
}

} // namespace parvel
