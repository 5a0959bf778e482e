#pragma once

#include <QString>

class QTextStream;

namespace parvel {

class DistrictIndex;
struct RecognizedAddress;

enum class AddressBatchMode { Positional, Smart };

// The address recognition for scripts: reads one JSON string literal per line (a pasted text,
// line breaks escaped as \n) and writes one JSON object per line in the same order, with the
// keys name, mobile, phone, province, city, district, detail, postcode and, when one was found,
// company. A line that is not a JSON string gives an object of empty texts (so the lines stay
// paired) and a message naming the line on `errors`. The smart mode finds places in `index`
// (none without one). Returns the number of lines that could not be read.
int runAddressBatch(QTextStream& in, QTextStream& out, QTextStream& errors, AddressBatchMode mode,
                    const DistrictIndex* index);

// One result as a single-line JSON object with the keys in the order above.
QString addressJsonLine(const RecognizedAddress& address);

} // namespace parvel
