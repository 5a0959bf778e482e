#pragma once

#include "common/change_result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

class Database;

// One row of the numbering configuration: a template's numbering columns, with the current
// number and the increment as the texts the user edits.
struct NumberingSettingsRow
{
    int code = 0;
    QString templateName;
    bool autoNumber = false;
    QString prefix;
    QString currentNumber;
    QString checkRule;
    QString suffix;
    QString increment;

    bool operator==(const NumberingSettingsRow&) const = default;
};

// What saving the configuration came to: saved, refused at a row (nothing written; `row` is the
// 0-based row to select), or failed and rolled back. `message` is for the tip window.
struct NumberingSaveResult : ChangeResult
{
    int row = -1;
};

// The numbering configuration of every template ("单据编号配置"): read all rows in name order,
// check them, save them all in one transaction.
class NumberingSettings
{
public:
    static inline const QString kWindowCaption = QStringLiteral("单据编号配置");
    static inline const QString kSaved = QStringLiteral("保存成功");
    static inline const QString kSaveFailed = QStringLiteral("保存不成功");
    // The entries of the check-rule drop-down.
    static QStringList checkRuleChoices();

    explicit NumberingSettings(const Database& db) : m_db(db) {}

    // Every template by name; the increment as its decimal text.
    QList<NumberingSettingsRow> readRows() const;
    // The first row whose current number is not empty and not a 64-bit number of digits, or
    // whose increment is not empty and not a whole number: its refusal; nullopt when all pass.
    static std::optional<NumberingSaveResult> check(const QList<NumberingSettingsRow>& rows);
    // Checks, then writes every row and the log row in one transaction. A row whose template is
    // gone (another desk deleted it) fails the whole save, so no template changes.
    NumberingSaveResult save(const QList<NumberingSettingsRow>& rows, const QString& userCode) const;

private:
    const Database& m_db;
};

} // namespace parvel
