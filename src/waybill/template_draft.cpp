/*
 * Builds the texts of the new/edit template dialog from a WaybillTemplate and turns the size texts
 * back into lengths, accepting only texts that parse as finite numbers.
 */
#include "waybill/template_draft.h"

#include "waybill/waybill_template.h"

#include <cmath>

namespace parvel {

TemplateDraft TemplateDraft::forNewTemplate()
{
    const WaybillTemplate fresh;
    return {QString(), QString(), fresh.paperWidth.cmText(), fresh.paperHeight.cmText()};
}

TemplateDraft TemplateDraft::forTemplate(const WaybillTemplate& record)
{
    return {record.name, QString(), record.paperWidth.cmText(), record.paperHeight.cmText()};
}

std::optional<Length> TemplateDraft::parseCentimetres(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Length::cm(0);
    bool ok = false;
    // "12,7" is refused. "inf" parses but fails the finite test.
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Length::cm(value);
}

QString TemplateDraft::stepCentimetres(const QString& text, double stepCm)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Unlike parseCentimetres, an empty text stays empty here instead of being stepped from 0.
    if (!ok || text.trimmed().isEmpty())
        return text;
    return Length::cm(value + stepCm).cmText();
}

} // namespace parvel
