#pragma once

#include <QComboBox>

namespace parvel {

// The drop-down box of a waybill item. A chooser's arrow opens a picker instead of its list:
// with opensPicker set, dropping down emits pickerRequested and shows no list.
class ItemComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ItemComboBox(QWidget* parent) : QComboBox(parent) {}

    void setOpensPicker(bool on) { m_opensPicker = on; }
    bool opensPicker() const { return m_opensPicker; }
    void showPopup() override;

signals:
    void pickerRequested();

private:
    bool m_opensPicker = false;
};

} // namespace parvel
