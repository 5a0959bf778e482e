#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace parvel {

// Looks up a field by name; an invalid QVariant means "no such field".
using FieldLookup = std::function<QVariant(const QString& name)>;

// Replaces every `[名称]` whose name the lookup knows by the field's text. Unknown names and
// unmatched brackets stay as written, and inserted values are not searched again, so a value
// that itself holds brackets prints as it is. Dates print "yyyy-MM-dd".
QString fillPlaceholders(const QString& text, const FieldLookup& lookup);

} // namespace parvel
