#pragma once

#include <QByteArray>
#include <QString>

namespace parvel::pinyin {

// Pinyin initials for quick-search codes ("快递" -> "kd"), looked up by GBK code in the tables
// under resources/pinyin/.

// The initials of one two-byte GBK code (lead, trail): the most common reading's initial, or with
// firstOnly false every distinct initial the character has, at most three ("长" -> "cz"). A code
// with no character or no reading gives " ". A code outside the tables, or anything that is not
// two bytes, comes back unchanged.
QByteArray charInitials(const QByteArray& code, bool firstOnly);
// Same for one character; characters GBK does not hold come back unchanged.
QString charInitials(const QString& character, bool firstOnly);

// GBK text with every two-byte character replaced by its first initial; single bytes are kept.
QByteArray textInitials(const QByteArray& gbkText);
QString textInitials(const QString& text);

} // namespace parvel::pinyin
