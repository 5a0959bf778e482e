#include "waybill/waybill_csv.h"

#include "common/csv_text.h"

#include <QDate>

namespace parvel {

namespace {

const QChar kDropDownMark(0x25BC); // ▼

QString withoutMark(QString name)
{
    name = name.trimmed();
    if (name.endsWith(kDropDownMark))
        name.chop(1);
    return name;
}

std::optional<bool> readTick(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QStringLiteral("否") || t == QLatin1String("no") ||
        t == QLatin1String("false"))
        return false;
    if (t == QStringLiteral("√") || t == QLatin1String("1") || t == QStringLiteral("是") ||
        t == QLatin1String("yes") || t == QLatin1String("true"))
        return true;
    return std::nullopt;
}

std::optional<QDate> readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d")}) {
        const QDate date = QDate::fromString(t, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

} // namespace

QList<QStringList> WaybillCsv::parseRows(const QString& text)
{
    return csv::parseRows(text);
}

std::optional<QList<WaybillRecord>> WaybillCsv::read(const QByteArray& bytes,
                                                     const QList<CatalogueItem>& catalogue,
                                                     const QString& templateName, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QList<QStringList> rows = parseRows(csv::decode(bytes));
    if (rows.isEmpty())
        return fail(QStringLiteral("数据文件是空的"));
    QList<int> columns;
    for (const QString& header : rows.first()) {
        int found = -1;
        for (int index = 0; index < catalogue.size() && found < 0; ++index)
            if (withoutMark(catalogue.at(index).name) == withoutMark(header))
                found = index;
        if (found < 0)
            return fail(QStringLiteral("数据文件的列名【%1】不是快递单项目").arg(header.trimmed()));
        columns << found;
    }
    QList<WaybillRecord> waybills;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        if (fields.size() > columns.size())
            return fail(QStringLiteral("数据文件第%1行的列数多于列名").arg(r + 1));
        WaybillRecord waybill;
        waybill.setTemplateName(templateName);
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const int index = columns.at(c);
            const QString& value = fields.at(c);
            const QString where =
                QStringLiteral("数据文件第%1行【%2】").arg(r + 1).arg(rows.first().at(c).trimmed());
            switch (ItemCatalogue::kindOf(index)) {
            case ItemKind::CheckBox: {
                const auto tick = readTick(value);
                if (!tick)
                    return fail(where + QStringLiteral("的值“%1”不是勾选值").arg(value));
                waybill.setItemValue(index, *tick);
                break;
            }
            case ItemKind::DateTimePicker: {
                const auto date = readDate(value);
                if (!date)
                    return fail(where + QStringLiteral("的值“%1”不是日期").arg(value));
                waybill.setItemValue(index, *date);
                break;
            }
            case ItemKind::Edit:
            case ItemKind::ComboBox:
                waybill.setItemValue(index, value);
                break;
            }
        }
        waybills << waybill;
    }
    return waybills;
}

} // namespace parvel
