#pragma once

#include <QString>

// The code scheme of the address book trees. A member's code is its group's code followed by a
// block of digits: 8 digits for rows added in the address book (the first contact at the top is
// "00000000" + "00000001"), 5 digits for moved rows. The quick-save group "00000" holds rows
// saved from the waybill window; its members are the 5 digits alone ("00001", "00002", ...).
namespace parvel::contact_codes {

// The top of the tree: a pseudo-group, never a stored row.
inline const QString kRootGroup = QStringLiteral("00000000");
// Group of the contacts the waybill window saves.
inline const QString kQuickSaveGroup = QStringLiteral("00000");
// A row can be classified (become a group) only while its code is shorter than this.
constexpr int kDepthLimit = 40;
constexpr int kLongBlock = 8;
constexpr int kShortBlock = 5;

enum class CodeForm {
    Long,  // added or classified in the address book: 8-digit block
    Short, // moved between groups or saved from a waybill: 5-digit block
};

inline bool isRoot(const QString& group)
{
    return group == kRootGroup;
}
inline bool isQuickSaveGroup(const QString& group)
{
    return group == kQuickSaveGroup;
}

// What a member code of `group` starts with: the group's code, or nothing for "00000".
QString memberPrefix(const QString& group);
// Digits in the block of a new member. Group "00000" always numbers with 5 digits, whoever adds
// to it, so its members form one sequence that ends at "99999".
int blockWidth(const QString& group, CodeForm form);
// The largest number a block of that width holds (99999 / 99999999).
qint64 largestNumber(const QString& group, CodeForm form);
// prefix + number with leading zeros; empty when the number does not fit the block.
QString memberCode(const QString& group, CodeForm form, qint64 number);
// Number of the block of a member code of `group` (either width); -1 when `code` is not the
// group's prefix followed by 5 or 8 digits.
qint64 memberNumber(const QString& group, const QString& code);
// The depth limit: true while the code is shorter than 40 characters.
bool canClassify(const QString& code);

} // namespace parvel::contact_codes
