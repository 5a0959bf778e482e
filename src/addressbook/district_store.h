#pragma once

#include "addressbook/list_change.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace parvel {

class Database;

// Provinces, their cities or counties and their districts or towns (DisTrict), one row per
// (province, city, town). A province without cities is held by a row (P, "", ""), a city without
// towns by (P, C, ""). Names are listed in the order they were first entered (smallest fID),
// empty names included, so a new province offers one empty city until a city is added.
//
// Every change keeps that shape in one transaction: the first city of a province takes the place
// of the province's empty row, and deleting the last town of a city (or the last city of a
// province) leaves the city's (or province's) empty row, so nothing but the chosen name goes
// and no name changes its place in the lists.
class DistrictStore
{
public:
    static QString existsMessage(const QString& name); // name + "已存在"
    static QString chooseProvinceMessage();            // 请先选择[省/直辖市]
    static QString chooseCityMessage();                // 请先选择[市/县]
    // Questions the dialog asks before deleting.
    static QString deleteProvinceQuestion(const QString& province);
    static QString deleteCityQuestion(const QString& city);
    static QString deleteTownQuestion(const QString& town);

    explicit DistrictStore(const Database& db) : m_db(db) {}

    QStringList provinces() const;
    QStringList cities(const QString& province) const;
    QStringList towns(const QString& province, const QString& city) const;

    // New names lose surrounding blanks and line breaks (the dialog takes them from multi-line
    // boxes). A missing selection (nullopt) is refused with the message to choose one first.
    ListChange addProvince(const QString& province) const;
    ListChange addCity(const std::optional<QString>& province, const QString& city) const;
    ListChange addTown(const std::optional<QString>& province, const std::optional<QString>& city,
                       const QString& town) const;

    ListChange deleteProvince(const QString& province) const;
    ListChange deleteCity(const QString& province, const QString& city) const;
    ListChange deleteTown(const QString& province, const QString& city, const QString& town) const;

private:
    int count(const QString& where, const QVariantList& params) const;
    // Smallest fID of the rows matching `where`; null when there is none.
    QVariant firstRow(const QString& where, const QVariantList& params) const;
    void insert(const QString& province, const QString& city, const QString& town) const;

    const Database& m_db;
};

} // namespace parvel
