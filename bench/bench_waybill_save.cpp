// "保存" of the entry window (WaybillSaver::saveWaybill) on a main database that already holds
// 1 000 000 saved waybills, 1 000 000 log rows, 1 000 senders and 90 000 recipients in the
// quick-save group, on SQLite and, when PARVEL_TEST_PG_PORT names a running PostgreSQL server on
// 127.0.0.1 (user postgres), on PostgreSQL. Two cases: a known sender and a new recipient (the
// recipient is added to the quick-save group, the usual case), and both known.
#include "db/database.h"
#include "db/schema.h"
#include "shared_bench_databases.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_saver.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace parvel;
using namespace parvel::bench;

namespace {

constexpr int kWaybills = 1000000;
constexpr int kSenders = 1000;
constexpr int kRecipients = 90000;
const QString kPostgresName = QStringLiteral("parvel_bench_waybill_save");
const QString kTemplate = QStringLiteral("示例模板");

// Numbers 1..count from the server: a recursive CTE on SQLite, generate_series on PostgreSQL.
QString numbers(const Database& db, int count)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("SELECT i FROM generate_series(1,%1) AS n(i)").arg(count);
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) SELECT i FROM n")
        .arg(count);
}

// The text of i with leading zeros to `width` digits, in SQL.
QString padded(const Database& db, int width)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("lpad(CAST(i AS VARCHAR(12)),%1,'0')").arg(width);
    return QStringLiteral("substr('%1' || i, -%2, %2)").arg(QString(width, QLatin1Char('0'))).arg(width);
}

// Every table filled with one INSERT ... SELECT each: senders in an address-book group,
// recipients in the quick-save group, waybills between them with a number, a log row per waybill.
void fillDatabase(const Database& db)
{
    createSchema(db, DatabaseRole::Main);
    Transaction transaction(db);
    db.exec(
        QStringLiteral("INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Suffix,Effect,Qty,Usually,Stop) "
                       "VALUES(?,?,?,?,?,?,?,?,?)"),
        {kTemplate, true, QStringLiteral("SF"), QString::number(kWaybills), QString(), QString(), 1, true,
         false});
    db.exec(QStringLiteral(
                "INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1,ZY2,ZY8,ZY9,PinYin) "
                "SELECT '00000000' || %1,'00000000',i,?,'寄件人' || i,'公司' || i,'深圳市南山区科技园',"
                "'13800138000','jjr' FROM (%2) AS numbers")
                .arg(padded(db, 8), numbers(db, kSenders)),
            {false});
    db.exec(
        QStringLiteral("INSERT INTO Btype(FLCode,FLGroup,PaLi,YN,DW1,DW2,DW8,DW9,PinYin) "
                       "SELECT %1,'00000',i,?,'收件人' || i,'单位' || i,'广州市天河区体育西路' || i || '号',"
                       "'13912345678','sjr' FROM (%2) AS numbers")
            .arg(padded(db, 5), numbers(db, kRecipients)),
        {false});
    db.exec(
        QStringLiteral("INSERT INTO ExpressList(FLCode,PaLi,ReportName,AddDate,Sign,ZY1,ZY8,ZY9,DW1,DW8,DW9,"
                       "QT1,QT4,QT18) "
                       "SELECT i,i,?,'2026-01-01',?,'寄件人' || (i%%1+1),'深圳市南山区科技园','13800138000',"
                       "'收件人' || (i%%2+1),'广州市天河区体育西路' || i || '号','13912345678','文件',"
                       "'SF' || i,'23' FROM (%3) AS numbers")
            .arg(kSenders)
            .arg(kRecipients)
            .arg(numbers(db, kWaybills)),
        {kTemplate, false});
    db.exec(QStringLiteral(
                "INSERT INTO CaZuLog(CZFLCode,CoPuName,HeadName,BillName,Val1,Val2,Val3,Val4,Val5,Val6,"
                "SQLDateTime) SELECT '00000','desk','基本','快递开单','保存','寄件人:','寄件人' || "
                "(i%%1+1),'收件人:','快递单号:SF' || i,'',%2 FROM (%3) AS numbers")
                .arg(kSenders)
                .arg(db.dialect().now(), numbers(db, kWaybills)));
    transaction.commit();
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

SharedBenchDatabases& databases()
{
    static SharedBenchDatabases shared(kPostgresName, QStringLiteral("bench_save_"), &fillDatabase);
    return shared;
}

const Database* sharedDatabase(BenchEngine engine, benchmark::State& state)
{
    return databases().get(engine, state);
}

// A waybill as a desk types it: a sender from the address book, a recipient, the proposed
// number, goods, fees and the date.
WaybillDraft draft(const QString& recipient, int number)
{
    WaybillDraft d;
    d.templateName = kTemplate;
    d.values = {{ItemCatalogue::kSenderName, QStringLiteral("寄件人17")},
                {ItemCatalogue::kSenderAddress, QStringLiteral("深圳市南山区科技园")},
                {ItemCatalogue::kSenderMobile, QStringLiteral("13800138000")},
                {ItemCatalogue::kRecipientName, recipient},
                {ItemCatalogue::kRecipientAddress, QStringLiteral("北京市海淀区中关村大街1号")},
                {ItemCatalogue::kRecipientMobile, QStringLiteral("13912345678")},
                {ItemCatalogue::kGoods, QStringLiteral("文件")},
                {ItemCatalogue::kWaybillNumber, QStringLiteral("SF%1").arg(number)},
                {ItemCatalogue::kAmountPayable, QStringLiteral("23")},
                {ItemCatalogue::kCalendar, QDate::currentDate()}};
    for (int item : d.values.keys())
        d.placedItems.insert(item);
    return d;
}

void BM_FillDatabase(benchmark::State& state)
{
    for (auto _ : state)
        if (!sharedDatabase(BenchEngine(state.range(0)), state))
            return;
    state.SetItemsProcessed(kWaybills);
}

// One save; range(1): 1 = a new recipient each time, 0 = a recipient already in the address book.
void BM_SaveWaybill(benchmark::State& state)
{
    const Database* db = sharedDatabase(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const bool newRecipient = state.range(1) == 1;
    const WaybillSaver saver(*db, QStringLiteral("00000"));
    static int saves = 0;
    for (auto _ : state) {
        ++saves;
        const QString recipient =
            newRecipient ? QStringLiteral("新收件人%1").arg(saves) : QStringLiteral("收件人42");
        const WaybillSaveResult saved = saver.saveWaybill(draft(recipient, kWaybills + saves));
        if (!saved.done()) {
            state.SkipWithError(qPrintable(saved.message));
            return;
        }
    }
    state.SetLabel(newRecipient ? "new recipient" : "known sender and recipient");
}

} // namespace

BENCHMARK(BM_FillDatabase)
    ->Arg(kSqlite)
    ->Arg(kPostgres)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveWaybill)
    ->ArgsProduct({{kSqlite, kPostgres}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, databases());
}
