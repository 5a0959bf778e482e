#pragma once

#include <QByteArray>
#include <QString>

namespace parvel::gbk {

// Texts are stored as Unicode; lengths, cuts and line breaks of the user interface count bytes
// of their GBK form (a Chinese character is two bytes). A character GBK cannot hold (an emoji)
// counts as one byte of '?' in GBK, so it is never split either.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
int byteLength(const QString& text);
// True when byte i (0-based) of a GBK byte string starts a two-byte character.
bool isLeadByteAt(const QByteArray& bytes, int i);
// The longest prefix of the text whose GBK form has at most maxBytes bytes; never splits a
// character.
QString cut(const QString& text, int maxBytes);
// Byte offsets: the text from GBK byte offset `from` (0-based), at most `count` bytes; a
// character that starts before `from` is dropped, one that would pass the end is not taken.
QString mid(const QString& text, int from, int count = -1);

} // namespace parvel::gbk
