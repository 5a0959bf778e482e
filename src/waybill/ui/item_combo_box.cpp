/*
 * A drop-down that emits pickerRequested instead of showing its list when opensPicker is set.
 */
#include "waybill/ui/item_combo_box.h"

namespace parvel {

void ItemComboBox::showPopup()
{
    if (m_opensPicker) {
        emit pickerRequested();
        return;
    }
    QComboBox::showPopup();
}

} // namespace parvel
