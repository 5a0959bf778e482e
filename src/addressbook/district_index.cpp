/*
 * Builds an in-memory tree of provinces, cities and districts from (province, city, district)
 * rows, plus a table from every typed form of a place name to the places it names. The constructor
 * creates places in row order and collapses repeated rows through a "province/city/district" key,
 * so a parent always gets a smaller id than its children. A second pass fills the child lists and
 * the only-child table and registers each place's forms. Former names come last because they are
 * resolved through that key, and matchesAt looks up substrings of a text in the form table.
 */
#include "addressbook/district_index.h"

#include "db/database.h"

#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <array>

namespace parvel {
namespace {

// The minority names that stand inside the names of autonomous places.
const QStringList& minorityNames()
{
    // Sorted longest first so that, when one name ends another, the longer is stripped whole;
    // equal lengths need no order, because two different names of one length cannot both end the
    // same text.
    static const QStringList names = [] {
        QStringList list =
            QStringLiteral(
                "蒙古 回 藏 维吾尔 苗 彝 壮 布依 朝鲜 满 侗 瑶 白 土家 哈尼 哈萨克 傣 黎 傈僳 佤 畲 "
                "高山 拉祜 水 东乡 纳西 景颇 柯尔克孜 土 达斡尔 仫佬 羌 布朗 撒拉 毛南 仡佬 锡伯 阿昌 "
                "普米 塔吉克 怒 乌孜别克 俄罗斯 鄂温克 德昂 保安 裕固 京 塔塔尔 独龙 鄂伦春 赫哲 门巴 "
                "珞巴 基诺 各族")
                .split(QLatin1Char(' '));
        std::sort(list.begin(), list.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return list;
    }();
    return names;
}

// Level words, longest first, that end the names of places.
const QStringList& levelWords()
{
    // shortName stops at the first word that ends the name, so each longer word must come before
    // its endings: "新疆维吾尔自治区" loses "自治区" rather than "区", which leaves "新疆维吾尔" for the minority
    // step.
    static const QStringList words{
        QStringLiteral("特别行政区"), QStringLiteral("自治区"), QStringLiteral("自治州"),
        QStringLiteral("自治县"),     QStringLiteral("自治旗"), QStringLiteral("地区"),
        QStringLiteral("林区"),       QStringLiteral("新区"),   QStringLiteral("省"),
        QStringLiteral("市"),         QStringLiteral("区"),     QStringLiteral("县"),
        QStringLiteral("盟"),         QStringLiteral("旗")};
    return words;
}

// Other level words a user writes after the short name of a place of this level.
QStringList otherLevelWords(DistrictIndex::Level level)
{
    // addForms appends each word to the short name; for the city "襄阳市" this adds "襄阳地区", "襄阳州" and
    // "襄阳盟", while "襄阳市" is already registered as its full form.
    switch (level) {
    case DistrictIndex::Level::Province:
        return {QStringLiteral("省")};
    case DistrictIndex::Level::City:
        return {QStringLiteral("市"), QStringLiteral("地区"), QStringLiteral("州"), QStringLiteral("盟")};
    case DistrictIndex::Level::District:
        return {QStringLiteral("区"), QStringLiteral("县"), QStringLiteral("市"), QStringLiteral("新区")};
    }
    return {};
}

// Towns listed under cities without districts: their names are only recognised in full.
bool isTownName(const QString& name)
{
    // Checked only for districts in addForms, where a match limits the place to its full name, so
    // the part before "镇" or "乡" never names it on its own.
    return name.endsWith(QStringLiteral("镇")) || name.endsWith(QStringLiteral("乡")) ||
           name.endsWith(QStringLiteral("街道")) || name.endsWith(QStringLiteral("开发区")) ||
           name.endsWith(QStringLiteral("园区")) || name.endsWith(QStringLiteral("农场"));
}

struct FormerName
{
    const char16_t* text;
    const char16_t* province;
    const char16_t* city;
    const char16_t* district;
};

// Former names still typed on order pages, with the place they now belong to.
constexpr std::array kFormerNames{
    FormerName{u"襄樊市", u"湖北省", u"襄阳市", u""},
    FormerName{u"襄樊", u"湖北省", u"襄阳市", u""},
    FormerName{u"思茅市", u"云南省", u"普洱市", u""},
    FormerName{u"思茅", u"云南省", u"普洱市", u""},
    FormerName{u"柳州地区", u"广西壮族自治区", u"柳州市", u""},
    FormerName{u"达县", u"四川省", u"达州市", u"达川区"},
    FormerName{u"宜宾县", u"四川省", u"宜宾市", u"叙州区"},
    FormerName{u"莱芜市", u"山东省", u"济南市", u"莱芜区"},
    FormerName{u"巢湖市", u"安徽省", u"合肥市", u"巢湖市"},
    FormerName{u"江都市", u"江苏省", u"扬州市", u"江都区"},
    FormerName{u"广信", u"江西省", u"上饶市", u"广信区"},
    FormerName{u"上饶县", u"江西省", u"上饶市", u"广信区"},
    FormerName{u"襄阳县", u"湖北省", u"襄阳市", u"襄州区"},
    FormerName{u"襄州", u"湖北省", u"襄阳市", u"襄州区"},
    FormerName{u"大港区", u"天津市", u"天津市", u"滨海新区"},
    FormerName{u"塘沽区", u"天津市", u"天津市", u"滨海新区"},
    FormerName{u"汉沽区", u"天津市", u"天津市", u"滨海新区"},
    FormerName{u"崇文区", u"北京市", u"北京市", u"东城区"},
    FormerName{u"宣武区", u"北京市", u"北京市", u"西城区"},
    FormerName{u"卢湾区", u"上海市", u"上海市", u"黄浦区"},
    FormerName{u"闸北区", u"上海市", u"上海市", u"静安区"},
};

QString pathKey(const QString& province, const QString& city, const QString& district)
{
    return province + QLatin1Char('/') + city + QLatin1Char('/') + district;
}

} // namespace

// Strips at most one level word, then minority names until none is left, and never leaves fewer
// than two characters. For example, "恭城瑶族自治县" loses "自治县" and then "瑶" with its "族", which gives
// "恭城"; a two-character name such as "城区" keeps its "区".
QString DistrictIndex::shortName(const QString& name)
{
    QString stem = name;
    for (const QString& word : levelWords())
        if (stem.endsWith(word) && stem.size() - word.size() >= 2) {
            stem.chop(word.size());
            break;
        }
    // Minority names stand before the level word: "恭城瑶族", "克孜勒苏柯尔克孜", "黔南布依族苗族".
    for (bool stripped = true; stripped;) {
        stripped = false;
        // A one-character minority name is stripped only when "族" follows it; longer ones are
        // stripped with or without it.
        const bool withFolk = stem.endsWith(QStringLiteral("族"));
        const QString body = withFolk ? stem.chopped(1) : stem;
        for (const QString& minority : minorityNames()) {
            if ((withFolk || minority.size() > 1) && body.endsWith(minority) &&
                body.size() - minority.size() >= 2) {
                stem = body.chopped(minority.size());
                stripped = true;
                break;
            }
        }
    }
    return stem;
}

// Rows with an empty province are skipped, a row with an empty city only makes sure the province
// exists, and a row already seen adds nothing. Because a parent is created before its children,
// ids only increase down the tree.
DistrictIndex::DistrictIndex(const QList<Row>& rows)
{
    for (const Row& row : rows) {
        if (row.province.isEmpty())
            continue;
        int province = findPlace(row.province, {}, {});
        if (province < 0)
            province = addPlace(Level::Province, row.province, -1);
        if (row.city.isEmpty())
            continue;
        int city = findPlace(row.province, row.city, {});
        if (city < 0)
            city = addPlace(Level::City, row.city, province);
        if (!row.district.isEmpty() && findPlace(row.province, row.city, row.district) < 0)
            addPlace(Level::District, row.district, city);
    }
    m_children.resize(m_places.size());
    m_onlyChild.fill(-1, m_places.size());
    for (int id = 0; id < m_places.size(); ++id) {
        addForms(id);
        const int parent = m_places.at(id).parent;
        if (parent >= 0) {
            m_children[parent] << id;
            // Set to the child when it is the first and back to -1 at the second, so after the
            // loop a place holds a child only if it has exactly one.
            m_onlyChild[parent] = m_children.at(parent).size() == 1 ? id : -1;
        }
    }
    addFormerNames();
}

DistrictIndex DistrictIndex::load(const Database& db)
{
    QList<Row> rows;
    // Ordering by fID makes place ids, and so the child lists, follow table order; trimming keeps
    // stray blanks from creating a second place.
    QSqlQuery query = db.query(QStringLiteral("SELECT fProvince, fCity, fTown FROM DisTrict ORDER BY fID"));
    while (query.next())
        rows << Row{query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                    query.value(2).toString().trimmed()};
    return DistrictIndex(rows);
}

DistrictIndex DistrictIndex::shipped()
{
    QList<Row> rows;
    // The first line is a header, and lines with fewer than three tab-separated fields are
    // skipped; when the resource cannot be opened, the index is empty.
    QFile file(QStringLiteral(":/resources/districts/districts.tsv"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        in.readLine(); // header
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char('\t'));
            if (fields.size() >= 3)
                rows << Row{fields.at(0), fields.at(1), fields.at(2)};
        }
    }
    return DistrictIndex(rows);
}

int DistrictIndex::addPlace(Level level, const QString& name, int parent)
{
    const int id = int(m_places.size());
    // A province is its own province, and every other place inherits its parent's, so the key of a
    // district can name all three levels.
    const int province = parent < 0 ? id : m_places.at(parent).province;
    m_places.append(Place{level, name, parent, province});
    QString key;
    if (level == Level::Province)
        key = pathKey(name, {}, {});
    else if (level == Level::City)
        key = pathKey(m_places.at(parent).name, name, {});
    else
        key = pathKey(m_places.at(province).name, m_places.at(parent).name, name);
    m_byPath.insert(key, id);
    return id;
}

int DistrictIndex::findPlace(const QString& province, const QString& city, const QString& district) const
{
    return m_byPath.value(pathKey(province, city, district), -1);
}

int DistrictIndex::ancestor(int id, Level level) const
{
    // Levels compare as Province < City < District, so this climbs while the place is deeper than
    // asked; asking a province for its district gives -1.
    while (id >= 0 && m_places.at(id).level > level)
        id = m_places.at(id).parent;
    return id >= 0 && m_places.at(id).level == level ? id : -1;
}

// The full name is registered first, so addForm's rule of one entry per place keeps it as Full
// when a derived form spells the same text. For example, "达川区" gives the short form "达川", then
// "达川县", "达川市" and "达川新区", while "达川区" stays Full.
void DistrictIndex::addForms(int id)
{
    const Place& place = m_places.at(id);
    addForm(place.name, id, Form::Full);
    if (place.level == Level::District && isTownName(place.name))
        return;
    const QString stem = shortName(place.name);
    if (stem == place.name || stem.size() < 2)
        return;
    addForm(stem, id, Form::Short);
    for (const QString& word : otherLevelWords(place.level))
        addForm(stem + word, id, Form::OtherLevelWord);
}

void DistrictIndex::addForm(const QString& text, int place, Form form)
{
    // operator[] creates an empty list for a new text; a place already listed under this text
    // keeps its first form.
    QVector<Entry>& entries = m_forms[text];
    for (const Entry& entry : entries)
        if (entry.place == place)
            return;
    entries.append(Entry{place, form});
    m_longestForm = std::max(m_longestForm, int(text.size()));
}

void DistrictIndex::addFormerNames()
{
    for (const FormerName& former : kFormerNames) {
        const QString province = QString::fromUtf16(former.province);
        const QString city = QString::fromUtf16(former.city);
        const QString district = QString::fromUtf16(former.district);
        const int place =
            district.isEmpty() ? findPlace(province, city, {}) : findPlace(province, city, district);
        if (place >= 0)
            addForm(QString::fromUtf16(former.text), place, Form::OtherLevelWord);
    }
}

// Tries every length from the longest registered form down to two characters, so a single
// character never matches. Each length that hits can give up to three matches, one per form, in
// the order Full, OtherLevelWord, Short; fewer than two remaining characters give an empty list.
QList<DistrictIndex::Match> DistrictIndex::matchesAt(const QString& text, qsizetype pos) const
{
    QList<Match> matches;
    const int longest = int(std::min<qsizetype>(m_longestForm, text.size() - pos));
    for (int length = longest; length >= 2; --length) {
        const auto it = m_forms.constFind(QStringView(text).mid(pos, length).toString());
        if (it == m_forms.constEnd())
            continue;
        for (Form form : {Form::Full, Form::OtherLevelWord, Form::Short}) {
            Match match{length, form, {}};
            for (const Entry& entry : *it)
                if (entry.form == form)
                    match.places.append(entry.place);
            if (!match.places.isEmpty())
                matches << match;
        }
    }
    return matches;
}

} // namespace parvel
