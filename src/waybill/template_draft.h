#pragma once

#include "common/length.h"

#include <QString>
#include <optional>

namespace parvel {

struct WaybillTemplate;

// What the new/edit template dialog holds, as the user typed it: the name, the path of the form
// image and the paper size in centimetres as texts.
struct TemplateDraft
{
    QString name;
    QString imagePath;
    QString widthText;
    QString heightText;

    // A new template proposes 22.00 × 12.70 cm and no image.
    static TemplateDraft forNewTemplate();
    // Editing shows the stored name and size; the image path stays empty (keep the image).
    static TemplateDraft forTemplate(const WaybillTemplate& record);

    // A size text as a length: empty reads as 0; nullopt when it is not a number.
    static std::optional<Length> parseCentimetres(const QString& text);
    // The spin buttons beside the size boxes: the text plus `stepCm`, formatted "0.00"; a text
    // that is not a number is returned unchanged.
    static QString stepCentimetres(const QString& text, double stepCm);
    static constexpr double kSpinStepCm = 0.5;
};

} // namespace parvel
