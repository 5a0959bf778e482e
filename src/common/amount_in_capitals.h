#pragma once

#include <QString>

namespace parvel {

// An amount in Chinese capital numerals as written on money forms: 1001 → "壹仟零壹元整",
// 100.5 → "壹佰元伍角整", −3.05 → "负叁元零伍分".
QString amountInCapitals(double amount);

} // namespace parvel
