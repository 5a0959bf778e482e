#pragma once

#include "addressbook/recognized_address.h"

namespace parvel {

// The plain split of a pasted text of the form
//   contact，mobile，telephone，province city district rest，post code
// Parts are cut at the first full-width comma, the address part at the first ASCII blank; a
// separator standing last in the remaining text does not count. A step that finds no separator
// leaves its field as it was in `previous`, so a text in another form only changes what it
// reaches: the post code and the rest of the address are always set, and the address fields are
// split from whatever the province holds after the comma steps. Nothing is trimmed; the company
// is never touched.
RecognizedAddress splitAddressPositionally(const QString& text, const RecognizedAddress& previous);

// The sample text the dialog shows, in exactly that form.
QString positionalSampleText();

} // namespace parvel
