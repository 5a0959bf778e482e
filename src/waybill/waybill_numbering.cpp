/*
 * Computes the next waybill number from a template's numbering rule and keeps the template's
 * current number in the database. next() trims the current number and hands it to the EMS,
 * ShunFeng or plain continuation by the rule's check rule. Each continuation checks the digits,
 * adds the increment in 64 bits and joins prefix, running part, check digit and suffix. Problems
 * come back as messages in the result, not as exceptions. The free functions read the rule through
 * TemplateStore, take the per-template numbering lock and write back the running part of a saved
 * number.
 */
#include "waybill/waybill_numbering.h"

#include "db/database.h"
#include "waybill/template_store.h"

#include <QtNumeric>
#include <algorithm>
#include <array>
#include <optional>

namespace parvel {
namespace {

constexpr int kEmsDigits = 8;
constexpr int kShunFengLength = 12;

bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// A text of ASCII decimal digits only, within 64 bits.
std::optional<qint64> digitsValue(const QString& text)
{
    // Rejects signs, spaces and other non-digit text before toLongLong runs, so toLongLong fails
    // only on overflow; for example, nineteen nines give nullopt.
    if (!isDigits(text))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString notANumber(const QString& current)
{
    return QStringLiteral("当前编号【%1】只能为数字").arg(current);
}

QString outOfRange(const QString& current)
{
    return QStringLiteral("当前编号【%1】加上递增值后超出范围").arg(current);
}

// serial + increment, or nullopt when it leaves 0 .. 2^63-1 (check-digit rules need digits).
std::optional<qint64> advance(qint64 serial, qint64 increment, bool mayBeNegative)
{
    qint64 sum = 0;
    // qAddOverflow catches wrapping past either end of qint64. Only the plain rule may go below
    // zero, because a check digit is computed from a digit string that has no minus sign.
    if (qAddOverflow(serial, increment, &sum) || (!mayBeNegative && sum < 0))
        return std::nullopt;
    return sum;
}

int digitAt(const QString& text, int i)
{
    return text.at(i).unicode() - '0';
}

WaybillNumberResult nextEms(const NumberingRule& rule, const QString& current)
{
    const QString tooShort = QStringLiteral("当前编号【%1】位数不足，无法计算EMS校验位").arg(current);
    if (!isDigits(current))
        return WaybillNumberResult::failure(notANumber(current));
    if (current.size() < 2)
        return WaybillNumberResult::failure(tooShort);
    // The last digit is the old check digit, so only the digits before it are advanced; the new
    // check digit is computed from the new running part.
    const std::optional<qint64> serial = digitsValue(current.chopped(1));
    const std::optional<qint64> next = serial ? advance(*serial, rule.increment, false) : std::nullopt;
    if (!next)
        return WaybillNumberResult::failure(outOfRange(current));
    const QString running = QString::number(*next);
    // Current 12345678 gives serial 1234567, and with increment 1 the running part 1234568 has
    // seven digits, so it is refused. Leading zeros are dropped in the same way.
    if (running.size() < kEmsDigits)
        return WaybillNumberResult::failure(tooShort);
    return WaybillNumberResult::proposal(
        rule.prefix + running + QString::number(WaybillNumbering::emsCheckDigit(running)) + rule.suffix);
}

WaybillNumberResult nextShunFeng(const NumberingRule& rule, const QString& current)
{
    if (!isDigits(current))
        return WaybillNumberResult::failure(notANumber(current));
    if (current.size() < kShunFengLength)
        return WaybillNumberResult::failure(
            QStringLiteral("当前编号【%1】不足%2位，无法计算顺丰校验位").arg(current).arg(kShunFengLength));
    // The old serial is both advanced and used to choose the step. The new check digit is the old
    // check digit plus that step, mod 10, so it follows the previous number and not the new
    // serial.
    const QString oldSerial = current.chopped(1);
    const std::optional<qint64> serial = digitsValue(oldSerial);
    const std::optional<qint64> next = serial ? advance(*serial, rule.increment, false) : std::nullopt;
    if (!next)
        return WaybillNumberResult::failure(outOfRange(current));
    const int check =
        (digitAt(current, int(current.size()) - 1) + WaybillNumbering::shunFengStep(oldSerial)) % 10;
    return WaybillNumberResult::proposal(rule.prefix + QString::number(*next) + QString::number(check) +
                                         rule.suffix);
}

WaybillNumberResult nextPlain(const NumberingRule& rule, const QString& current)
{
    if (!isDigits(current))
        return WaybillNumberResult::failure(notANumber(current));
    // With prefix SF, current 0099 and increment 1, the proposal is SF100; leading zeros are not
    // kept.
    const std::optional<qint64> serial = digitsValue(current);
    const std::optional<qint64> next = serial ? advance(*serial, rule.increment, true) : std::nullopt;
    if (!next)
        return WaybillNumberResult::failure(outOfRange(current));
    return WaybillNumberResult::proposal(rule.prefix + QString::number(*next) + rule.suffix);
}

} // namespace

WaybillNumberResult WaybillNumbering::next(const NumberingRule& rule)
{
    const QString current = rule.currentNumber.trimmed();
    if (!rule.autoNumber || current.isEmpty())
        return WaybillNumberResult::none();
    const QString checkRule = rule.checkRule.trimmed();
    // Any other check rule, including an empty one, uses plain numbering.
    if (checkRule == NumberingRule::kEms)
        return nextEms(rule, current);
    if (checkRule == NumberingRule::kShunFeng)
        return nextShunFeng(rule, current);
    return nextPlain(rule, current);
}

int WaybillNumbering::emsCheckDigit(const QString& serial)
{
    static constexpr std::array<int, kEmsDigits> weights{8, 6, 4, 2, 3, 5, 9, 7};
    int sum = 0;
    for (int i = 0; i < kEmsDigits && i < serial.size(); ++i)
        sum += weights[i] * digitAt(serial, i);
    // If sum % 11 is 1, check is 10 and is written 0. If the remainder is 0, check is 11 and is
    // written 5. Otherwise the digit is 11 minus the remainder.
    const int check = 11 - sum % 11;
    return check == 10 ? 0 : check == 11 ? 5 : check;
}

int WaybillNumbering::shunFengStep(const QString& serial)
{
    // One line per digit from the serial's last one leftwards: the step for digits 0..9, or -1
    // when a 9 sends the choice one digit further left. The last line ends every chain.
    static constexpr int kNext = -1;
    static constexpr std::array<std::array<int, 10>, 8> steps{{
        {9, 9, 9, 9, 9, 9, 9, 9, 9, kNext},
        {6, 6, 6, 5, 6, 6, 5, 6, 6, kNext},
        {3, 2, 3, 2, 3, 3, 3, 2, 3, kNext},
        {0, 9, 9, 0, 9, 9, 0, 9, 9, kNext},
        {7, 6, 6, 6, 6, 6, 6, 6, 6, kNext},
        {3, 3, 3, 3, 3, 3, 3, 3, 3, kNext},
        {9, 9, 9, 8, 9, 9, 8, 9, 9, kNext},
        {5, 4, 5, 4, 5, 4, 5, 4, 5, 0},
    }};
    // Each level reads one digit further left and picks from its line by that digit. A 9 at levels
    // 0 to 6 moves on to the next digit; level 7 has a value for every digit, so the walk ends by
    // the eighth digit.
    const int last = int(serial.size()) - 1;
    for (int level = 0; level < int(steps.size()); ++level) {
        // A serial too short for the chain reads as zeros to its left.
        const int digit = last - level >= 0 ? digitAt(serial, last - level) : 0;
        const int step = steps[level][digit];
        if (step != kNext)
            return step;
    }
    return 0;
}

QString WaybillNumbering::runningPart(const QString& number, const QString& prefix, const QString& suffix)
{
    // Only lengths are used: AB123X with prefix AB and suffix X gives count 3 and running part
    // 123. A number no longer than prefix plus suffix gives an empty string.
    const qsizetype count = number.size() - prefix.size() - suffix.size();
    return count > 0 ? number.mid(prefix.size(), count) : QString();
}

WaybillNumberResult nextWaybillNumber(const Database& db, const QString& templateName)
{
    const std::optional<NumberingRule> rule = TemplateStore(db).readNumberingRule(templateName);
    return rule ? WaybillNumbering::next(*rule) : WaybillNumberResult::none();
}

void lockWaybillNumbering(const Database& db, const QString& templateName)
{
    // Each template has its own lock key, so saves of different templates take different locks.
    db.lockSerial(QStringLiteral("ReportExp.Numbe.") + templateName);
}

bool rememberWaybillNumber(const Database& db, const QString& templateName, const QString& number)
{
    // The rule is read again here, so the number is cut with the prefix and suffix stored now;
    // only the running part is written to the template's Numbe column.
    const std::optional<NumberingRule> rule = TemplateStore(db).readNumberingRule(templateName);
    if (!rule || !rule->autoNumber)
        return false;
    const QString running = WaybillNumbering::runningPart(number, rule->prefix, rule->suffix);
    if (running.isEmpty())
        return false;
    db.exec(QStringLiteral("UPDATE ReportExp SET Numbe=? WHERE FullName=?"), {running, templateName});
    return true;
}

} // namespace parvel
