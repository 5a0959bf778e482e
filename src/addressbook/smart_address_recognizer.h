#pragma once

#include "addressbook/recognized_address.h"

namespace parvel {

class DistrictIndex;

// Finds the parts of a contact in free text as shop order pages show it: any order, any
// separators (commas, semicolons, blanks, tabs, new lines), labels such as "收货人:" or
// "详细地址:", mobiles with or without +86 and with blanks or hyphens inside, landlines with area
// code and extension, post codes, the province, city and district named in full or short (or
// inferred from a city or district that exists only once), the rest of the address, the name
// (the short text left outside the address) and a company when one is named. A place that fits
// several entries of the table is left empty and the entries are offered as candidates.
class SmartAddressRecognizer
{
public:
    explicit SmartAddressRecognizer(const DistrictIndex& index) : m_index(index) {}

    RecognizedAddress recognize(const QString& text) const;

private:
    const DistrictIndex& m_index;
};

} // namespace parvel
