#pragma once

#include "history/history_filter.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace parvel {

class HoverButton;

// "快递查找" (Fkdcz): the conditions of a search of the saved waybills. Each text box has a
// toggle between "包含" (contains, the start) and "等于" (equals); the template list, the date
// range (both ends needed, both inclusive) and the sign state. 确定(S) accepts with filter().
class WaybillSearchDialog : public QDialog
{
    Q_OBJECT

public:
    // `templateNames`: every template, in the order to offer them.
    explicit WaybillSearchDialog(const QStringList& templateNames, QWidget* parent = nullptr);

    HistoryFilter filter() const { return m_filter; }
    // The conditions the controls hold now; false (with the message shown) for a date that
    // cannot be read.
    bool readConditions(HistoryFilter* filter) const;
    void clearConditions();

private:
    struct TextField
    {
        QLineEdit* edit;
        QToolButton* toggle;
        QString field;
    };
    void addTextRow(int number, const QString& label, const QString& field);
    QToolButton* datePicker(const QString& name, QLineEdit* target);
    void confirm();

    QList<TextField> m_texts;
    QComboBox* m_template = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_sign = nullptr;
    HistoryFilter m_filter;
};

} // namespace parvel
