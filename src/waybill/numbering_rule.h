#pragma once

#include <QString>
#include <QtGlobal>

namespace parvel {

// The numbering columns of a template (ReportExp): AutoNo, BeFore, Numbe, Effect, Suffix, Qty.
struct NumberingRule
{
    static inline const QString kEms = QStringLiteral("EMS");
    static inline const QString kShunFeng = QStringLiteral("顺丰");

    bool autoNumber = false;
    QString prefix;
    // The running part of the last number used, check digit included.
    QString currentNumber;
    // "EMS", "顺丰", or anything else for no check digit.
    QString checkRule;
    QString suffix;
    qint64 increment = 1;

    bool operator==(const NumberingRule&) const = default;
};

} // namespace parvel
