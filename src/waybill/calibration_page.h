#pragma once

#include "report/design_item.h"
#include "waybill/waybill_report.h"
#include "waybill/waybill_template.h"

#include <QList>

namespace parvel {

// The page "试打" prints while a template is being laid out: every ticked item's name in its
// box, in the box's font and alignment, with a thin outline of the box, at the template's paper
// size and overall offset. Laid over a blank form against the light it shows how far the
// printer's boxes are from the form's.
class CalibrationPage
{
public:
    // Outline of each box, in millimetres.
    static constexpr double kOutlineMm = 0.1;

    // Items of the design: the visible text boxes (picker icons and unticked items are left out).
    // The print flag of an item does not matter here: the page shows where every box is.
    static WaybillReport build(const WaybillTemplate& waybillTemplate, const QList<DesignItem>& items);
};

} // namespace parvel
