// An address book of 100 000 recipients in 100 groups (PARVEL_BENCH_CONTACTS sets another size,
// e.g. 1000000), on SQLite and, when PARVEL_TEST_PG_PORT names a running PostgreSQL server on
// 127.0.0.1 (user postgres), on PostgreSQL: building it in one transaction, a search keystroke
// of the list window (the count up to its limit and the first page of matches), the whole count
// that follows a common text, opening a group, and adding one contact to a large group.
#include "addressbook/contact_store.h"
#include "addressbook/contact_table.h"
#include "addressbook/contact_tree.h"
#include "bench_postgres.h"
#include "common/pinyin_initials.h"
#include "db/database.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace parvel;
using namespace parvel::bench;

namespace {

constexpr int kGroups = 100;
// The list grid's first read: a page of 200 rows and one row more.
constexpr int kPageRows = 201;

int contactsPerGroup()
{
    const int contacts = qEnvironmentVariableIsSet("PARVEL_BENCH_CONTACTS")
                             ? qEnvironmentVariableIntValue("PARVEL_BENCH_CONTACTS")
                             : 100000;
    return qMax(1, contacts / kGroups);
}
const int kPerGroup = contactsPerGroup();
const QString kRoot = QStringLiteral("00000000");
const QString kPostgresName = QStringLiteral("parvel_bench_address_book");

enum BenchEngine { kSqlite, kPostgres };

// Plausible contact data, the same on every run.
class ContactGenerator
{
public:
    QVariantList row(const QString& code, const QString& group, int position)
    {
        const QString name =
            pick(m_surnames) + pick(m_given) + (m_random.bounded(2) ? pick(m_given) : QString());
        const int province = int(m_random.bounded(int(m_provinces.size())));
        const QString city = m_cities.at(province);
        QVariantList values{code,
                            group,
                            position,
                            false,
                            name,
                            city + pick(m_given) + pick(m_given) + pick(m_companyKinds),
                            city,
                            QStringLiteral("中国"),
                            m_provinces.at(province),
                            city + QStringLiteral("市"),
                            pick(m_districts),
                            pick(m_streets) + QStringLiteral("路") +
                                QString::number(m_random.bounded(1, 999)) + QStringLiteral("号"),
                            QStringLiteral("13") + digits(9),
                            QStringLiteral("0") + digits(3) + QLatin1Char('-') + digits(8),
                            QStringLiteral("user") + digits(6) + QStringLiteral("@example.com"),
                            digits(6),
                            QStringLiteral("ww_") + digits(5),
                            digits(9),
                            QStringLiteral("KH") + digits(6),
                            m_random.bounded(10) == 0 ? QStringLiteral("周末不送") : QString()};
        values << pinyin::textInitials(name);
        return values;
    }

private:
    QString pick(const QStringList& list) { return list.at(int(m_random.bounded(int(list.size())))); }
    QString digits(int n)
    {
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(QLatin1Char('0' + char(m_random.bounded(10))));
        return text;
    }

    QRandomGenerator m_random{20160506};
    const QStringList m_surnames =
        QStringLiteral("张 王 李 赵 刘 陈 杨 黄 周 吴 徐 孙 胡 朱 高 林 何 郭 马 罗").split(' ');
    const QStringList m_given =
        QStringLiteral(
            "伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀 霞 平 刚 桂 英 华 建 国 文 辉 玲 鹏")
            .split(' ');
    const QStringList m_provinces =
        QStringLiteral("广东 浙江 江苏 北京 上海 四川 湖北 山东 福建 河南").split(' ');
    const QStringList m_cities =
        QStringLiteral("广州 杭州 南京 北京 上海 成都 武汉 济南 厦门 郑州").split(' ');
    const QStringList m_districts =
        QStringLiteral("天河区 西湖区 鼓楼区 朝阳区 浦东新区 武侯区 江汉区 历下区 思明区 金水区").split(' ');
    const QStringList m_streets =
        QStringLiteral("中山 人民 解放 建设 和平 新华 长江 黄河 文化 花园").split(' ');
    const QStringList m_companyKinds =
        QStringLiteral("贸易有限公司 科技有限公司 服饰店 电子商行 物流公司").split(' ');
};

QString insertStatement(const ContactTable& table, int rows)
{
    const QStringList columns = table.columns();
    const QString one = QLatin1Char('(') +
                        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1(%2) VALUES ").arg(table.table(), columns.join(QLatin1Char(','))) +
           QStringList(rows, one).join(QLatin1Char(','));
}

// Rows per INSERT: PostgreSQL pays a round trip per statement, so many rows go in one; Qt's
// SQLite driver looks every bound value up by name (quadratic in the values of a statement), and
// SQLite has no round trip, so there one prepared single-row statement runs again and again.
int rowsPerInsert(const Database& db)
{
    return db.engine() == Engine::Postgres ? 100 : 1;
}

void execBatch(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw SqlError(query.lastQuery(), query.lastError().text());
}

// 100 groups at the top level, 1000 contacts in each; batched inserts in one transaction.
void buildAddressBook(const Database& db)
{
    const ContactTable& table = ContactTable::recipients();
    const int perInsert = rowsPerInsert(db);
    QSqlQuery insert(db.connection());
    insert.prepare(insertStatement(table, perInsert));
    ContactGenerator generator;
    Transaction transaction(db);
    QVariantList batch;
    int batched = 0;
    const auto add = [&](const QVariantList& row) {
        batch << row;
        if (++batched == perInsert) {
            execBatch(insert, batch);
            batch.clear();
            batched = 0;
        }
    };
    for (int g = 1; g <= kGroups; ++g) {
        const QString group = kRoot + QStringLiteral("%1").arg(g, 8, 10, QLatin1Char('0'));
        QVariantList groupRow = generator.row(group, kRoot, g);
        groupRow[3] = true;
        add(groupRow);
        for (int i = 1; i <= kPerGroup; ++i)
            add(generator.row(group + QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), group, i));
    }
    if (batched > 0)
        db.exec(insertStatement(table, batched), batch);
    insert.finish();
    transaction.commit();
    // The statistics autovacuum gathers soon after such a load in use; the plans need them.
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE Btype"));
}

// One database per engine, built once and shared by the benchmarks that read it.
struct SharedBook
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

std::map<BenchEngine, std::unique_ptr<SharedBook>>& books()
{
    static std::map<BenchEngine, std::unique_ptr<SharedBook>> shared;
    return shared;
}

// A fresh, empty database with the schema; nullptr (and the state skipped) when unavailable.
std::unique_ptr<SharedBook> freshBook(BenchEngine engine, benchmark::State& state)
{
    auto book = std::make_unique<SharedBook>();
    if (engine == kPostgres)
        books().erase(kPostgres); // its connection must go before the database is dropped
    static int connections = 0;
    QString error;
    book->db = openFreshDatabase(engine == kPostgres, kPostgresName, book->dir,
                                 QStringLiteral("bench_book_%1").arg(++connections), &error);
    if (!book->db) {
        state.SkipWithError(qPrintable(error));
        return nullptr;
    }
    createSchema(*book->db, DatabaseRole::Main);
    return book;
}

const Database* sharedBook(BenchEngine engine, benchmark::State& state)
{
    auto found = books().find(engine);
    if (found != books().end())
        return found->second->db.get();
    std::unique_ptr<SharedBook> book = freshBook(engine, state);
    if (!book)
        return nullptr;
    buildAddressBook(*book->db);
    const Database* db = book->db.get();
    books()[engine] = std::move(book);
    return db;
}

void BM_BuildAddressBook(benchmark::State& state)
{
    const auto engine = BenchEngine(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SharedBook> book = freshBook(engine, state);
        if (!book)
            return;
        state.ResumeTiming();
        buildAddressBook(*book->db);
        state.PauseTiming();
        books()[engine] = std::move(book);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGroups * (kPerGroup + 1));
}

// Search items of the list window: 0 联系人, 7 地址, 8 手机, 16 拼音码.
struct SearchCase
{
    int item;
    const char* text;
};
const SearchCase kSearches[] = {
    {0, "张"},         // a common surname: pages of matches
    {0, "张伟"},       // a name: many matches
    {0, "张伟明"},     // a full name: a few matches
    {8, "1"},          // one digit: every mobile number
    {8, "38"},         // two digits: a fifth of the mobile numbers
    {1, "强"},         // one character in company names
    {15, "周"},        // one character of a rare remark
    {6, "江汉"},       // two characters of a district
    {16, "zw"},        // pinyin initials
    {7, "中山路12"},   // part of an address
    {8, "13812"},      // part of a mobile number
    {0, "不存在的人"}, // nothing matches: the whole table is read
};

void BM_SearchKeystroke(benchmark::State& state)
{
    const Database* db = sharedBook(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const SearchCase& search = kSearches[state.range(1)];
    const ContactStore store(*db, ContactKind::Recipient);
    const QString text = QString::fromUtf8(search.text);
    qsizetype rows = 0;
    ContactStore::Search started;
    for (auto _ : state) {
        started = store.startSearch(search.item, text);
        rows = store.searchAt(started, {PageSeek::From::Start, {}, 0, kPageRows}).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["counted"] = started.counted;
    state.SetLabel(QStringLiteral("%1 \"%2\"")
                       .arg(ContactTable::recipients().searchItemText(search.item), text)
                       .toStdString());
}

// The whole count of a common text, made when typing pauses (not part of the keystroke).
void BM_SearchWholeCount(benchmark::State& state)
{
    const Database* db = sharedBook(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const SearchCase& search = kSearches[state.range(1)];
    const ContactStore store(*db, ContactKind::Recipient);
    const ContactStore::Search started = store.startSearch(search.item, QString::fromUtf8(search.text));
    int count = 0;
    for (auto _ : state) {
        count = store.searchCount(started);
        benchmark::DoNotOptimize(count);
    }
    state.counters["count"] = count;
    state.SetLabel(
        QStringLiteral("%1 \"%2\"")
            .arg(ContactTable::recipients().searchItemText(search.item), QString::fromUtf8(search.text))
            .toStdString());
}

void BM_OpenGroup(benchmark::State& state)
{
    const Database* db = sharedBook(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const ContactStore store(*db, ContactKind::Recipient);
    const QString group = kRoot + QStringLiteral("00000050");
    const bool firstPageOnly = state.range(1) == 1;
    qsizetype rows = 0;
    for (auto _ : state) {
        rows =
            firstPageOnly ? store.membersPage(group, {}, kPageRows).rows.size() : store.members(group).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(firstPageOnly ? "first page" : "all members");
}

void BM_OpenGroupTree(benchmark::State& state)
{
    const Database* db = sharedBook(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const ContactStore store(*db, ContactKind::Recipient);
    int nodes = 0;
    for (auto _ : state) {
        nodes = store.groupTree().size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = nodes;
}

// The editor's save into a group of 1000: code, position, duplicate test, insert, log row.
void BM_AddContact(benchmark::State& state)
{
    const Database* db = sharedBook(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const ContactTree tree(*db, ContactKind::Recipient, QStringLiteral("00000"));
    const QString group = kRoot + QStringLiteral("00000007");
    static int n = 0; // names stay unique over the benchmark's repeated runs
    for (auto _ : state) {
        ContactFields fields;
        fields.setField(1, QStringLiteral("新客户%1").arg(++n));
        const ContactChange saved = tree.save({{ContactAction::Add}, group, {}, fields});
        if (!saved.done()) {
            state.SkipWithError(qPrintable(saved.message));
            return;
        }
    }
}

void engines(benchmark::internal::Benchmark* b)
{
    b->Arg(kSqlite)->Arg(kPostgres);
}

void searchCases(benchmark::internal::Benchmark* b)
{
    for (int engine : {kSqlite, kPostgres})
        for (int i = 0; i < int(std::size(kSearches)); ++i)
            b->Args({engine, i});
}

} // namespace

BENCHMARK(BM_BuildAddressBook)->Apply(engines)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchKeystroke)->Apply(searchCases)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchWholeCount)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenGroup)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenGroupTree)->Apply(engines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddContact)->Apply(engines)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    books().clear();
    // PARVEL_BENCH_KEEP_DATABASE leaves the PostgreSQL book for a look at its query plans.
    if (postgresAvailable() && !qEnvironmentVariableIsSet("PARVEL_BENCH_KEEP_DATABASE"))
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kPostgresName));
    return 0;
}
