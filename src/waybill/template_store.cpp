/*
 * Maps template rows of ReportExp to WaybillTemplate values and back through the shared Database.
 * Full reads build one SELECT from rowColumns and decode it by position in templateFrom, so the
 * column list and the decoder must keep the same order. Writes store lengths through storedCm. The
 * update methods other than savePageSettings announce a Templates change when rows changed, and
 * insert announces every time. The chooser and management lists are sorted in code with
 * sortByName, not by the SQL.
 */
#include "waybill/template_store.h"

#include "common/name_order.h"
#include "db/database.h"
#include "db/sql_values.h"
#include "shell/data_changes.h"

#include <QSqlQuery>
#include <cmath>

namespace parvel {
namespace {

// Centimetres as stored: cut the float noise of the mm round trip (12.7 cm stays 12.7).
double storedCm(Length length)
{
    // Rounds to six decimals. A width that comes back from millimetres as 12.700000000000001 cm
    // gives round(12700000.000000001) = 12700000, then /1e6 = 12.7, so that is the value stored.
    return std::round(length.toCm() * 1e6) / 1e6;
}

QString rowColumns()
{
    // Left and Top go through Dialect::quoted because both words are reserved in SQL. The order
    // here is the order templateFrom reads by index, from 0 for Code to 15 for Stop, so a new
    // column belongs at the end of both.
    return QStringLiteral(
               "Code,FullName,PicImage,Width,Height,%1,%2,HenShu,AutoNo,BeFore,Numbe,Effect,Suffix,"
               "Qty,Usually,Stop")
        .arg(Dialect::quoted(QStringLiteral("Left")), Dialect::quoted(QStringLiteral("Top")));
}

WaybillTemplate templateFrom(const QSqlQuery& q)
{
    WaybillTemplate t;
    t.code = q.value(0).toInt();
    t.name = q.value(1).toString();
    t.image = q.value(2).toByteArray();
    t.paperWidth = Length::cm(q.value(3).toDouble());
    t.paperHeight = Length::cm(q.value(4).toDouble());
    t.offsetLeft = Length::cm(q.value(5).toDouble());
    t.offsetTop = Length::cm(q.value(6).toDouble());
    // An empty or unknown direction reads as 横向.
    t.feed = q.value(7).toInt() == 1 ? WaybillTemplate::FeedDirection::Along
                                     : WaybillTemplate::FeedDirection::Across;
    // Indexes 8 to 13 are the numbering columns, in the same order readNumberingRule selects them.
    t.numbering.autoNumber = readBool(q.value(8));
    t.numbering.prefix = q.value(9).toString();
    t.numbering.currentNumber = q.value(10).toString();
    t.numbering.checkRule = q.value(11).toString();
    t.numbering.suffix = q.value(12).toString();
    t.numbering.increment = q.value(13).toLongLong();
    t.frequentlyUsed = readBool(q.value(14));
    t.disabled = readBool(q.value(15));
    return t;
}

// The names a choice statement finds, in name order; both of its marks are bound to false.
QStringList namesInOrder(const Database& db, const QString& sql)
{
    // The marks are bound in the order they appear. In listTemplateChoices the first is Stop and
    // the second Usually, so Stop=false keeps only templates that are not disabled.
    QSqlQuery q = db.query(sql, {false, false});
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    sortByName(values);
    return values;
}

} // namespace

// Twenty-seven hyphens, put between the two groups of names.
const QString TemplateStore::kChoiceSeparator = QString(27, QLatin1Char('-'));

QStringList TemplateStore::listTemplateChoices() const
{
    // "Not false" rather than "true": a converted database may hold yes as -1.
    QStringList choices =
        namesInOrder(m_db, QStringLiteral("SELECT FullName FROM ReportExp WHERE Stop=? AND Usually<>?"));
    // Appended even when a query finds nothing. With no frequently used templates, the list starts
    // with the separator.
    choices << kChoiceSeparator;
    choices << namesInOrder(m_db,
                            QStringLiteral("SELECT FullName FROM ReportExp WHERE Stop=? AND Usually=?"));
    return choices;
}

QList<TemplateListRow> TemplateStore::listTemplates() const
{
    // There is no WHERE clause, so disabled templates are listed too, with both flags, for the
    // management list's check boxes.
    QSqlQuery q = m_db.query(QStringLiteral("SELECT Code,FullName,Usually,Stop FROM ReportExp"));
    QList<TemplateListRow> rows;
    while (q.next())
        rows << TemplateListRow{q.value(0).toInt(), q.value(1).toString(), readBool(q.value(2)),
                                readBool(q.value(3))};
    sortByName(rows, [](const TemplateListRow& row) { return row.name; });
    return rows;
}

// The condition is spliced into the SQL text and the value is bound to its one mark. Only the
// first row is read, and nullopt means no row matched.
std::optional<WaybillTemplate> TemplateStore::readOne(const QString& condition, const QVariant& value) const
{
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT %1 FROM ReportExp WHERE %2").arg(rowColumns(), condition), {value});
    if (!q.next())
        return std::nullopt;
    return templateFrom(q);
}

std::optional<WaybillTemplate> TemplateStore::readByName(const QString& name) const
{
    return readOne(QStringLiteral("FullName=?"), name);
}

std::optional<WaybillTemplate> TemplateStore::readByCode(int code) const
{
    return readOne(QStringLiteral("Code=?"), code);
}

std::optional<NumberingRule> TemplateStore::readNumberingRule(const QString& name) const
{
    // Reads only the numbering columns, so the image bytes are not loaded.
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT AutoNo,BeFore,Numbe,Effect,Suffix,Qty FROM ReportExp WHERE FullName=?"),
        {name});
    if (!q.next())
        return std::nullopt;
    NumberingRule rule;
    rule.autoNumber = readBool(q.value(0));
    rule.prefix = q.value(1).toString();
    rule.currentNumber = q.value(2).toString();
    rule.checkRule = q.value(3).toString();
    rule.suffix = q.value(4).toString();
    rule.increment = q.value(5).toLongLong();
    return rule;
}

bool TemplateStore::nameExists(const QString& name, int exceptCode) const
{
    // addTemplate and importTemplate use the default of -1. editTemplate passes the edited
    // template's own code, so keeping its current name is not a clash.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ReportExp WHERE FullName=? AND Code<>?"),
                       {name, exceptCode})
               .toInt() > 0;
}

int TemplateStore::insert(const WaybillTemplate& t) const
{
    // Code is left out so the database assigns it. The feed direction is stored as the enum's int,
    // and templateFrom reads it back as Along only when it is 1.
    m_db.exec(QStringLiteral(
                  "INSERT INTO ReportExp(FullName,PicImage,Width,Height,%1,%2,HenShu,AutoNo,BeFore,Numbe,"
                  "Effect,Suffix,Qty,Usually,Stop) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                  .arg(Dialect::quoted(QStringLiteral("Left")), Dialect::quoted(QStringLiteral("Top"))),
              {t.name, t.image, storedCm(t.paperWidth), storedCm(t.paperHeight), storedCm(t.offsetLeft),
               storedCm(t.offsetTop), int(t.feed), t.numbering.autoNumber, t.numbering.prefix,
               t.numbering.currentNumber, t.numbering.checkRule, t.numbering.suffix, t.numbering.increment,
               t.frequentlyUsed, t.disabled});
    // Announced right after the INSERT, before the Code is looked up and before any caller's
    // transaction commits.
    announceChange();
    // FullName is unique, so the name finds the row on both engines without RETURNING.
    return m_db.scalar(QStringLiteral("SELECT Code FROM ReportExp WHERE FullName=?"), {t.name}).toInt();
}

bool TemplateStore::updateNameAndSize(int code, const QString& name, Length paperWidth,
                                      Length paperHeight) const
{
    // exec returns the number of changed rows. For an unknown code that is 0, so nothing is
    // announced and the result is false.
    return announced(
        m_db.exec(QStringLiteral("UPDATE ReportExp SET FullName=?,Width=?,Height=? WHERE Code=?"),
                  {name, storedCm(paperWidth), storedCm(paperHeight), code}));
}

bool TemplateStore::setImage(int code, const QByteArray& image) const
{
    return announced(
        m_db.exec(QStringLiteral("UPDATE ReportExp SET PicImage=? WHERE Code=?"), {image, code}));
}

bool TemplateStore::setFrequentlyUsed(int code, bool on) const
{
    return announced(m_db.exec(QStringLiteral("UPDATE ReportExp SET Usually=? WHERE Code=?"), {on, code}));
}

bool TemplateStore::setDisabled(int code, bool on) const
{
    return announced(m_db.exec(QStringLiteral("UPDATE ReportExp SET Stop=? WHERE Code=?"), {on, code}));
}

void TemplateStore::announceChange() const
{
    DataChanges::announce(DataChanges::Topic::Templates, m_db);
}

// For example, 0 changed rows gives false with no announcement, and 1 changed row announces and
// gives true.
bool TemplateStore::announced(int changedRows) const
{
    if (changedRows > 0)
        announceChange();
    return changedRows > 0;
}

bool TemplateStore::savePageSettings(const QString& name, Length offsetLeft, Length offsetTop,
                                     Length paperWidth, Length paperHeight,
                                     WaybillTemplate::FeedDirection feed) const
{
    // Matches on FullName rather than Code, and unlike the other updates it does not announce the
    // change.
    const QString sql =
        QStringLiteral("UPDATE ReportExp SET %1=?,%2=?,Width=?,Height=?,HenShu=? WHERE FullName=?")
            .arg(Dialect::quoted(QStringLiteral("Left")), Dialect::quoted(QStringLiteral("Top")));
    return m_db.exec(sql, {storedCm(offsetLeft), storedCm(offsetTop), storedCm(paperWidth),
                           storedCm(paperHeight), int(feed), name}) > 0;
}

} // namespace parvel
