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

    // Sane bounds of what a template may hold, wherever it comes from (the dialog, a template
    // file): paper above 0 and at most 10 m, an offset of at most 10 m either way, boxes inside
    // a 10 m sheet in pixels of 1/96 inch (so their edges never overflow).
    static constexpr double kMaxPaperCm = 1000.0;
    static constexpr double kMaxOffsetCm = 1000.0;
    static constexpr int kMaxBoxPx = 37800;
    static bool paperSizeInRange(Length size) { return size.toCm() > 0 && size.toCm() <= kMaxPaperCm; }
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
