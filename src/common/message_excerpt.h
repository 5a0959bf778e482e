#pragma once

#include <QString>

namespace parvel {

// A short, printable excerpt of a text quoted in a message (a data file's header, a value):
// control and other invisible characters written as \xNN or \uNNNN, so a binary file cannot send
// terminal escapes or a flood of bytes to the user; at most `maxChars` characters, then "…".
QString messageExcerpt(const QString& text, int maxChars = 24);

} // namespace parvel
