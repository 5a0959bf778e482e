#pragma once

#include "common/length.h"
#include "waybill/numbering_rule.h"

#include <QByteArray>
#include <QString>

namespace parvel {

// One courier form (a ReportExp row): the scanned image, the paper size and the overall print
// offset in centimetres, the feed direction, the numbering rule and the two marks.
struct WaybillTemplate
{
    // ReportExp.HenShu: 0 "横向" prints on a portrait page, 1 "竖向" on a landscape page.
    enum class FeedDirection { Across = 0, Along = 1 };

    int code = 0;
    QString name;
    // The bytes of a JPEG file.
    QByteArray image;
    // What a new template is proposed and stored with.
    Length paperWidth = Length::cm(22.0);
    Length paperHeight = Length::cm(12.7);
    Length offsetLeft = Length::cm(-1.3);
    Length offsetTop = Length::cm(-0.6);
    FeedDirection feed = FeedDirection::Across;
    NumberingRule numbering;
    bool frequentlyUsed = false; // Usually
    bool disabled = false;       // Stop
};

// One row of the template management list.
struct TemplateListRow
{
    int code = 0;
    QString name;
    bool frequentlyUsed = false;
    bool disabled = false;

    bool operator==(const TemplateListRow&) const = default;
};

} // namespace parvel
