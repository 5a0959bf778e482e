#pragma once

#include "waybill/numbering_rule.h"

#include <QString>

namespace parvel {

class Database;

// What the entry window gets when it asks for the next waybill number: a number, nothing (the
// template does not number its waybills), or a message saying why the current number cannot be
// continued. The number field then keeps what it had.
struct WaybillNumberResult
{
    QString number;
    QString error;

    bool ok() const { return error.isEmpty(); }
    static WaybillNumberResult none() { return {}; }
    static WaybillNumberResult proposal(const QString& number) { return {number, {}}; }
    static WaybillNumberResult failure(const QString& message) { return {{}, message}; }
};

// The waybill-number rules. Numbers are 64-bit; the running part is written without leading
// zeros; the check digit is the UPU S10 one under "EMS" and a stepped digit under "顺丰".
class WaybillNumbering
{
public:
    // The number to propose after the rule's current number: prefix + next running part
    // (with its check digit) + suffix; empty when numbering is off or the current number is
    // blank.
    static WaybillNumberResult next(const NumberingRule& rule);

    // The UPU S10 check digit of the first eight digits of a serial (at least eight digits).
    static int emsCheckDigit(const QString& serial);
    // The step added to the old "顺丰" check digit, chosen from the old serial's digits read from
    // its last one leftwards (the serial has at least eight digits).
    static int shunFengStep(const QString& serial);

    // The running part of a saved number: its characters after the first length(prefix), keeping
    // length(number) - length(prefix) - length(suffix). Only lengths are used, so a number the
    // user typed becomes the current number as it is.
    static QString runningPart(const QString& number, const QString& prefix, const QString& suffix);
};

// The proposal for the next waybill of the template (empty for an unknown template).
WaybillNumberResult nextWaybillNumber(const Database& db, const QString& templateName);

// Inside a write transaction: waits until no other desk's save numbers waybills of the template,
// so the current number read next is the one the last committed save left and stays this
// transaction's until it ends. Every save takes it before its contacts and its serial, so the
// locks are always taken in one order.
void lockWaybillNumbering(const Database& db, const QString& templateName);

// After a waybill of the template was saved with `number`: when the template numbers its
// waybills, stores the running part of the number as its current number. Meant to run inside
// the save's transaction. A number whose running part is empty (the number field was cleared)
// leaves the current number as it was. Returns whether the current number was written.
bool rememberWaybillNumber(const Database& db, const QString& templateName, const QString& number);

} // namespace parvel
