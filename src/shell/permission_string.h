#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

// A user's rights: base-32 digits "0".."9", "A".."V", two per rights row (ten yes/no bits, the
// most significant bit of each digit first).
inline constexpr int kPermissionLength = 400;

// 400 × "0": a new user may do nothing.
QString newUserPermissions();
// 400 × "V": every bit set, what an administrator gets at login.
QString administratorPermissions();

// The first two characters as ten bits ("F0" → "0111100000"). A character that is not a
// digit of the string counts as "00000", so the other one keeps its place.
QString decodeRightDigits(const QString& text);
// Five bits "00000".."11111" as their digit "0".."V"; anything else gives "0".
QChar encodeRightDigit(const QString& bits);

// Right n (1..10) of a catalogue row; false beyond the string or for a bad argument.
bool rightGranted(const QString& permissions, int block, int row, int n);
// Sets or clears right n of a row; a string shorter than the row is first filled with "0".
void setRight(QString& permissions, int block, int row, int n, bool granted);

// Whether the permission string grants right n of the row a window asks about. module:
// "基本" or "快递"; window: the window word of the catalogue. Anything unknown gives false.
bool hasRight(const QString& permissions, const QString& module, const QString& window, int n);

// objectNames of the frame's menu items this permission string hides (JB1 … XT8).
QStringList hiddenMenuItems(const QString& permissions);

} // namespace parvel
