#pragma once

#include "shell/ui/headed_table_model.h"
#include "waybill/waybill_template.h"

namespace parvel {

// The rows of the template list: 行号, name and the 常用/停用 check boxes. An empty list still
// shows one empty row. Ticking a box changes the row and announces it through markToggled(); the
// window writes the mark and refills the list when that fails.
class TemplateListModel : public HeadedTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Name, Usually, Stop };

    explicit TemplateListModel(QObject* parent);

    void setRows(const QList<TemplateListRow>& rows);
    // The template shown in `row`; nullptr for the empty row or a row out of range.
    const TemplateListRow* templateAt(int row) const;
    // The row showing `code`, -1 when the list has none.
    int rowOf(int code) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void markToggled(int row, int column, bool on);

private:
    static bool isCheckColumn(int column) { return column == Usually || column == Stop; }

    QList<TemplateListRow> m_rows;
};

} // namespace parvel
