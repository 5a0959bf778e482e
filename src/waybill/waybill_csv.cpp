/*
 * Turns a CSV file of waybills into records for one template. Header names are matched against the
 * item catalogue to give each column an item index. Every later row then becomes one
 * WaybillRecord, with each field read according to its item's kind. The first problem found ends
 * the read with an empty optional and, when error is given, a message naming the file line.
 */
#include "waybill/waybill_csv.h"

#include "common/csv_text.h"
#include "common/message_excerpt.h"

#include <QDate>

namespace parvel {

namespace {

const QChar kDropDownMark(0x25BC); // ▼

// The ▼ mark may be present on either side, so both names are compared with it removed: "省份▼" and
// " 省份 " both become "省份".
QString withoutMark(QString name)
{
    name = name.trimmed();
    if (name.endsWith(kDropDownMark))
        name.chop(1);
    return name;
}

// Matching ignores case after trimming. An empty field counts as unticked, and text outside both
// word sets is rejected rather than guessed.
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

// An empty field gives a null QDate, which is accepted as no date. Text that none of the three
// formats reads gives nullopt instead.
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
    // Because it returns std::nullopt, every check can end the read with return fail(...). The
    // message is written only when the caller passed a place for it.
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const csv::ParsedCsv parsed = csv::parse(csv::decode(bytes));
    if (parsed.unclosedQuoteLine > 0)
        return fail(QStringLiteral("数据文件第%1行的引号没有结束").arg(parsed.unclosedQuoteLine));
    const QList<QStringList>& rows = parsed.rows;
    if (rows.isEmpty())
        return fail(QStringLiteral("数据文件是空的"));
    // Looks up the file line where the parser started the row, so messages point into the file
    // rather than counting rows.
    const auto atLine = [&](qsizetype row) {
        return QStringLiteral("数据文件第%1行").arg(parsed.lines.at(row));
    };
    QList<int> columns;
    for (const QString& header : rows.first()) {
        int found = -1;
        // The first catalogue entry with a matching name wins. A header that matches no entry
        // rejects the whole file.
        for (int index = 0; index < catalogue.size() && found < 0; ++index)
            if (withoutMark(catalogue.at(index).name) == withoutMark(header))
                found = index;
        if (found < 0)
            return fail(
                QStringLiteral("数据文件的列名【%1】不是快递单项目").arg(messageExcerpt(header.trimmed())));
        // Two columns for one saved value (the same item twice, or a chooser and its name box):
        // one of them would be dropped without a word.
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // Equal indexes mean a repeated header. Different indexes that share one saved column
            // mean two names for one value.
            if (ItemCatalogue::columnOf(columns.at(c)) != ItemCatalogue::columnOf(found))
                continue;
            const QString first = rows.first().at(c).trimmed();
            return fail(
                columns.at(c) == found
                    ? atLine(0) + QStringLiteral("的列名【%1】重复").arg(header.trimmed())
                    : atLine(0) +
                          QStringLiteral("的列名【%1】和【%2】是同一项目").arg(first, header.trimmed()));
        }
        columns << found;
    }
    QList<WaybillRecord> waybills;
    // Row 0 is the header, so a file holding only a header yields an empty list rather than a
    // failure.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        if (fields.size() > columns.size())
            return fail(atLine(r) + QStringLiteral("的列数多于列名"));
        if (fields.size() < columns.size())
            return fail(atLine(r) + QStringLiteral("的列数少于列名"));
        WaybillRecord waybill;
        waybill.setTemplateName(templateName);
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const int index = columns.at(c);
            const QString& value = fields.at(c);
            const QString where = atLine(r) + QStringLiteral("【%1】").arg(rows.first().at(c).trimmed());
            // Edit and combo box fields keep their text untrimmed. Tick and date fields must
            // parse, or the read fails naming the line and the column header.
            switch (ItemCatalogue::kindOf(index)) {
            case ItemKind::CheckBox: {
                const auto tick = readTick(value);
                if (!tick)
                    return fail(where + QStringLiteral("的值“%1”不是勾选值").arg(messageExcerpt(value)));
                waybill.setItemValue(index, *tick);
                break;
            }
            case ItemKind::DateTimePicker: {
                const auto date = readDate(value);
                if (!date)
                    return fail(where + QStringLiteral("的值“%1”不是日期").arg(messageExcerpt(value)));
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
