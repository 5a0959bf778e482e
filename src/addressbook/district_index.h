#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace parvel {

class Database;

// Provinces, cities and districts of the DisTrict table held in memory for the address
// recognition, with every form a user types for them: the full name ("广西壮族自治区"), the
// short name ("广西"), the short name with another level word ("浦东区" for "浦东新区", "吴江市" for
// "吴江区", "毕节地区" for "毕节市") and a few former names ("襄樊" for "襄阳市").
class DistrictIndex
{
public:
    enum class Level { Province = 0, City = 1, District = 2 };

    struct Row
    {
        QString province;
        QString city;
        QString district;
    };

    struct Place
    {
        Level level;
        QString name;
        int parent = -1;   // the city of a district, the province of a city
        int province = -1; // the province of every place (itself for a province)
    };

    // One name found in a text: how long it is, whether it is a short form (which could also be
    // the start of a street name) and every place it names.
    enum class Form { Full, OtherLevelWord, Short };

    struct Match
    {
        int length = 0;
        Form form = Form::Full;
        QVector<int> places;

        bool shortForm() const { return form == Form::Short; }
    };

    DistrictIndex() = default;
    explicit DistrictIndex(const QList<Row>& rows);
    // Reads the whole DisTrict table once.
    static DistrictIndex load(const Database& db);
    // The rows shipped with the program (those a new database is seeded with).
    static DistrictIndex shipped();

    int size() const { return int(m_places.size()); }
    const Place& place(int id) const { return m_places.at(id); }
    // The ancestor of `id` at `level` (itself when it is at that level), -1 when above it.
    int ancestor(int id, Level level) const;
    // The places directly below `id`, in table order.
    const QVector<int>& children(int id) const { return m_children.at(id); }
    // The one city of a province such as 北京市 (or the one district of a city); -1 otherwise.
    int onlyChild(int id) const { return m_onlyChild.value(id, -1); }
    // The names starting at `pos` in `text`, longest first; of one length the full names first,
    // then the short names with another level word, then the bare short names.
    QList<Match> matchesAt(const QString& text, qsizetype pos) const;

    // The name without its level word and minority names: "黔南布依族苗族自治州" -> "黔南".
    static QString shortName(const QString& name);

private:
    struct Entry
    {
        int place;
        Form form;
    };
    int addPlace(Level level, const QString& name, int parent);
    void addForms(int id);
    void addForm(const QString& text, int place, Form form);
    void addFormerNames();
    int findPlace(const QString& province, const QString& city, const QString& district) const;

    QVector<Place> m_places;
    QVector<int> m_onlyChild;
    QVector<QVector<int>> m_children;
    QHash<QString, int> m_byPath; // "province/city/district" -> place
    QHash<QString, QVector<Entry>> m_forms;
    int m_longestForm = 0;
};

} // namespace parvel
