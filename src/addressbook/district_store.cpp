/*
 * Reads and edits the DisTrict table behind the province, city and town lists. Each list is a
 * grouped query ordered by the smallest fID of each name. Every add or delete runs its body
 * through write_retry::runChange and reports a ListChange. The private helpers count, firstRow and
 * insert wrap m_db.scalar and m_db.exec with positional parameters, and the kProvince, kCity and
 * kTown fragments are the WHERE clauses they share.
 */
#include "addressbook/district_store.h"

#include "db/database.h"
#include "db/write_retry.h"

#include <QSqlQuery>
#include <functional>

namespace parvel {
namespace {

// Collects column 0 of every row; a query with no rows gives an empty list.
QStringList readNames(QSqlQuery query)
{
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Appended after "WHERE " with positional placeholders, so each parameter list must follow the
// order of the fields.
const QString kProvince = QStringLiteral("fProvince=?");
const QString kCity = QStringLiteral("fProvince=? AND fCity=?");
const QString kTown = QStringLiteral("fProvince=? AND fCity=? AND fTown=?");

// A database failure: the dialog reports it; nothing of the change stays.
ListChange runChange(const Database& db, const std::function<ListChange()>& body)
{
    // The failed result with "保存不成功" is handed to write_retry::runChange together with the body.
    return write_retry::runChange<ListChange>(db, body, ListChange::failed(QStringLiteral("保存不成功")));
}

} // namespace

QString DistrictStore::existsMessage(const QString& name)
{
    return name + QStringLiteral("已存在");
}

QString DistrictStore::chooseProvinceMessage()
{
    return QStringLiteral("请先选择[省/直辖市]");
}

QString DistrictStore::chooseCityMessage()
{
    return QStringLiteral("请先选择[市/县]");
}

QString DistrictStore::deleteProvinceQuestion(const QString& province)
{
    return QStringLiteral("删除省/直辖市[") + province +
           QStringLiteral("],将删除下级所有资料,您确认要删除吗?");
}

QString DistrictStore::deleteCityQuestion(const QString& city)
{
    return QStringLiteral("删除市/县[") + city + QStringLiteral("],将删除下级所有资料,您确认要删除吗?");
}

QString DistrictStore::deleteTownQuestion(const QString& town)
{
    return QStringLiteral("您确认要删除[") + town + QStringLiteral("]吗?");
}

QStringList DistrictStore::provinces() const
{
    // GROUP BY collapses the many rows of one province, and MIN(fID) lists each name where it
    // first appeared.
    return readNames(
        m_db.query(QStringLiteral("SELECT fProvince FROM DisTrict GROUP BY fProvince ORDER BY MIN(fID)")));
}

QStringList DistrictStore::cities(const QString& province) const
{
    return readNames(m_db.query(
        QStringLiteral("SELECT fCity FROM DisTrict WHERE fProvince=? GROUP BY fCity ORDER BY MIN(fID)"),
        {province}));
}

QStringList DistrictStore::towns(const QString& province, const QString& city) const
{
    return readNames(
        m_db.query(QStringLiteral("SELECT fTown FROM DisTrict WHERE fProvince=? AND fCity=? GROUP BY fTown "
                                  "ORDER BY MIN(fID)"),
                   {province, city}));
}

ListChange DistrictStore::addProvince(const QString& province) const
{
    // Trimmed before the lambda, which captures it by reference.
    const QString name = province.trimmed();
    return runChange(m_db, [&] {
        if (count(kProvince, {name}) > 0)
            return ListChange::refused(existsMessage(name));
        insert(name, QString(), QString());
        return ListChange::ok();
    });
}

ListChange DistrictStore::addCity(const std::optional<QString>& province, const QString& city) const
{
    // A missing selection is refused before any query runs.
    if (!province)
        return ListChange::refused(chooseProvinceMessage());
    const QString name = city.trimmed();
    return runChange(m_db, [&] {
        if (count(kCity, {*province, name}) > 0)
            return ListChange::refused(existsMessage(name));
        // The province's empty row becomes the new city's row and keeps its place.
        const QVariant empty = firstRow(kTown, {*province, QString(), QString()});
        if (empty.isNull()) {
            // The province already has cities, so the new city gets a new row holding the city's
            // empty town.
            insert(*province, name, QString());
        } else {
            m_db.exec(QStringLiteral("UPDATE DisTrict SET fCity=? WHERE fID=?"), {name, empty});
            m_db.exec(
                QStringLiteral("DELETE FROM DisTrict WHERE fProvince=? AND fCity='' AND fTown='' AND fID<>?"),
                {*province, empty});
        }
        return ListChange::ok();
    });
}

ListChange DistrictStore::addTown(const std::optional<QString>& province, const std::optional<QString>& city,
                                  const QString& town) const
{
    if (!province)
        return ListChange::refused(chooseProvinceMessage());
    if (!city)
        return ListChange::refused(chooseCityMessage());
    const QString name = town.trimmed();
    return runChange(m_db, [&] {
        if (count(kTown, {*province, *city, name}) > 0)
            return ListChange::refused(existsMessage(name));
        // Same steps one level down: the city's (P, C, "") row becomes the new town's row.
        const QVariant empty = firstRow(kTown, {*province, *city, QString()});
        if (empty.isNull()) {
            insert(*province, *city, name);
        } else {
            m_db.exec(QStringLiteral("UPDATE DisTrict SET fTown=? WHERE fID=?"), {name, empty});
            m_db.exec(
                QStringLiteral("DELETE FROM DisTrict WHERE fProvince=? AND fCity=? AND fTown='' AND fID<>?"),
                {*province, *city, empty});
        }
        return ListChange::ok();
    });
}

ListChange DistrictStore::deleteProvince(const QString& province) const
{
    return runChange(m_db, [&] {
        // Removes every row of the province, so its cities and towns go with it.
        m_db.exec(QStringLiteral("DELETE FROM DisTrict WHERE ") + kProvince, {province});
        return ListChange::ok();
    });
}

// Deleting the last city leaves the province: the city's first row becomes its empty row.
ListChange DistrictStore::deleteCity(const QString& province, const QString& city) const
{
    return runChange(m_db, [&] {
        // Any row of the province with another city, including its empty row, lets the city's rows
        // simply go. Otherwise, for rows 10 = (P, C, t1) and 11 = (P, C, t2), row 10 becomes (P,
        // "", "") and row 11 is deleted.
        if (count(QStringLiteral("fProvince=? AND fCity<>?"), {province, city}) > 0) {
            m_db.exec(QStringLiteral("DELETE FROM DisTrict WHERE ") + kCity, {province, city});
            return ListChange::ok();
        }
        const QVariant keep = firstRow(kCity, {province, city});
        // No row names this city, so nothing is deleted and the result is still ok.
        if (keep.isNull())
            return ListChange::ok();
        m_db.exec(QStringLiteral("UPDATE DisTrict SET fCity='',fTown='' WHERE fID=?"), {keep});
        m_db.exec(QStringLiteral("DELETE FROM DisTrict WHERE fProvince=? AND fCity=? AND fID<>?"),
                  {province, city, keep});
        return ListChange::ok();
    });
}

// Deleting the last town leaves the city: the town's first row becomes the city's empty row.
ListChange DistrictStore::deleteTown(const QString& province, const QString& city, const QString& town) const
{
    return runChange(m_db, [&] {
        // Counts the city's rows with any other town, empty included; when there are none, the
        // town's first row becomes (P, C, "") and its other rows are deleted.
        if (count(QStringLiteral("fProvince=? AND fCity=? AND fTown<>?"), {province, city, town}) > 0) {
            m_db.exec(QStringLiteral("DELETE FROM DisTrict WHERE ") + kTown, {province, city, town});
            return ListChange::ok();
        }
        const QVariant keep = firstRow(kTown, {province, city, town});
        if (keep.isNull())
            return ListChange::ok();
        m_db.exec(QStringLiteral("UPDATE DisTrict SET fTown='' WHERE fID=?"), {keep});
        m_db.exec(QStringLiteral("DELETE FROM DisTrict WHERE fProvince=? AND fCity=? AND fTown=? AND fID<>?"),
                  {province, city, town, keep});
        return ListChange::ok();
    });
}

int DistrictStore::count(const QString& where, const QVariantList& params) const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM DisTrict WHERE ") + where, params).toInt();
}

QVariant DistrictStore::firstRow(const QString& where, const QVariantList& params) const
{
    return m_db.scalar(QStringLiteral("SELECT MIN(fID) FROM DisTrict WHERE ") + where, params);
}

void DistrictStore::insert(const QString& province, const QString& city, const QString& town) const
{
    // fID is not given and is left to the database.
    m_db.exec(QStringLiteral("INSERT INTO DisTrict(fProvince,fCity,fTown) VALUES(?,?,?)"),
              {province, city, town});
}

} // namespace parvel
