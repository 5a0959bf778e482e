#pragma once

#include "shell/ui/headed_table_model.h"
#include "waybill/numbering_settings.h"

namespace parvel {

// The rows of the numbering grid: 行号 and template name to read, 自动编号 as a check box, the
// other columns typed in place. A current number or increment of "0" shows empty.
class NumberingModel : public HeadedTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Name, AutoNo, Prefix, Current, CheckRule, Suffix, Increment };

    explicit NumberingModel(QObject* parent);

    void setRows(const QList<NumberingSettingsRow>& rows);
    // The rows as the user edited them.
    const QList<NumberingSettingsRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    // The text member a column shows; nullptr for 行号 and 自动编号.
    static QString NumberingSettingsRow::*textField(int column);

    QList<NumberingSettingsRow> m_rows;
};

} // namespace parvel
