/*
 * Tests HistoryListing, HistoryFilter, HistoryColumns and WaybillRemoval against scratch history
 * databases, most of them per engine. Waybills are added with addWaybill or raw INSERTs into
 * ExpressList, a filter of dates, template, sign state and text conditions is built, and found
 * compares both the serials read and the listing's count. Other tests cover cell formatting,
 * paging by key, the provisional count with its limit, the text index following updates and
 * deletes, and replacing a former trigram table when createSchema runs.
 */
#include "db/gram_index.h"
#include "db/text_search_index.h"
#include "engine_rows.h"
#include "history/history_columns.h"
#include "history/history_listing.h"
#include "history/waybill_removal.h"
#include "history_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestHistoryListing : public QObject
{
    Q_OBJECT

private slots:
    void columnsAsTheGridShowsThem();
    void dateWindowsEndToday_data();
    void dateWindowsEndToday();
    void threeDayWindowListsBothEnds_data() { addEngineRows(); }
    void threeDayWindowListsBothEnds();
    void textConditions_data();
    void textConditions();
    void templateDateRangeAndSignState_data() { addEngineRows(); }
    void templateDateRangeAndSignState();
    void cellsOfARow_data() { addEngineRows(); }
    void cellsOfARow();
    void storedTextsInOtherForms_data();
    void storedTextsInOtherForms();
    void pagesFollowTheSerials_data() { addEngineRows(); }
    void pagesFollowTheSerials();
    void containsFollowsChangesAndDeletes_data();
    void containsFollowsChangesAndDeletes();
    void severalTextsAndOtherConditions_data() { addEngineRows(); }
    void severalTextsAndOtherConditions();
    void commonTextIsCountedProvisionally_data() { addEngineRows(); }
    void commonTextIsCountedProvisionally();
    void formerTrigramTableIsReplaced();
    void removalByKey_data() { addEngineRows(); }
    void removalByKey();
};

namespace {

QList<int> serials(const HistoryListing& listing)
{
    QList<int> result;
    // Reads at most 1000 rows from the start, enough for every listing in these tests.
    for (const HistoryRow& row : listing.rows({PageSeek::From::Start, {}, 0, 1000}))
        result << row.serial;
    return result;
}

QList<int> found(const Database& db, const HistoryFilter& filter)
{
    const HistoryListing listing(db, filter);
    const QList<int> result = serials(listing);
    // The count a view is sized by agrees with the rows.
    if (listing.count() != result.size())
        return {-1};
    return result;
}

HistoryFilter textFilter(const QString& field, const QString& text, HistoryFilter::Match match)
{
    HistoryFilter filter;
    filter.addText(field, text, match);
    return filter;
}

} // namespace

void TestHistoryListing::columnsAsTheGridShowsThem()
{
    const QStringList headers = HistoryColumns::headers();
    // Index 0 is the row number, so 92 headers cover 91 stored columns.
    QCOMPARE(headers.size(), 92);
    QCOMPARE(headers.at(0), QStringLiteral("行号"));
    QCOMPARE(headers.at(HistoryColumns::kSerial), QStringLiteral("流水号"));
    QCOMPARE(headers.at(HistoryColumns::kTemplate), QStringLiteral("报表名称"));
    QCOMPARE(headers.at(HistoryColumns::kSigned), QStringLiteral("已签收"));
    QCOMPARE(headers.at(HistoryColumns::kWaybillNumber), QStringLiteral("快递单号"));
    QCOMPARE(HistoryColumns::field(HistoryColumns::kWaybillNumber), QStringLiteral("QT4"));
    QCOMPARE(headers.at(23), QStringLiteral("寄件人签名"));
    QCOMPARE(HistoryColumns::field(23), QStringLiteral("ZY18"));
    QCOMPARE(headers.at(40), QStringLiteral("收件大头笔"));
    QCOMPARE(HistoryColumns::field(40), QStringLiteral("DW17"));
    QCOMPARE(headers.at(71), QStringLiteral("自定义10"));
    QCOMPARE(HistoryColumns::field(71), QStringLiteral("ZDY10"));
    QCOMPARE(headers.at(72), QStringLiteral("勾选01"));
    QCOMPARE(HistoryColumns::field(91), QStringLiteral("GX20"));
    QVERIFY(HistoryColumns::isCheckColumn(72) && HistoryColumns::isCheckColumn(91));
    QVERIFY(!HistoryColumns::isCheckColumn(71));
    // The six groups cover columns 1..91 once, in order.
    int next = 1;
    // Each group must start right after the last one ended; the loop ends at 92 only when they
    // reach column 91 without gaps.
    for (const HistoryColumns::Group& group : HistoryColumns::groups()) {
        QCOMPARE(group.first, next);
        next = group.last + 1;
    }
    QCOMPARE(next, 92);
    QCOMPARE(HistoryColumns::groups().at(1).caption, QStringLiteral("寄件人部分"));
}

void TestHistoryListing::dateWindowsEndToday_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QDate>("from");
    const QDate today(2016, 5, 7);
    // Index 1 spans three days before 2016-05-07; the others go back 7, 31, 93 and 365 days; all
    // end on the given day.
    QTest::newRow("three days") << 1 << QDate(2016, 5, 4);
    QTest::newRow("seven days") << 2 << today.addDays(-7);
    QTest::newRow("a month") << 3 << today.addDays(-31);
    QTest::newRow("three months") << 4 << today.addDays(-93);
    QTest::newRow("a year") << 5 << today.addDays(-365);
}

void TestHistoryListing::dateWindowsEndToday()
{
    QFETCH(int, index);
    QFETCH(QDate, from);
    const HistoryFilter filter = HistoryFilter::dateWindow(index, QDate(2016, 5, 7));
    QCOMPARE(filter.from, from);
    QCOMPARE(filter.to, QDate(2016, 5, 7));
    // Index 0 sets no date range.
    QVERIFY(!HistoryFilter::dateWindow(0, QDate(2016, 5, 7)).hasDateRange());
    // at asserts when the index is outside the list, so this fails for an index without a caption.
    QCOMPARE(HistoryFilter::dateWindowCaptions().at(index), HistoryFilter::dateWindowCaptions().value(index));
    QCOMPARE(HistoryFilter::dateWindowCaptions().size(), 6);
}

void TestHistoryListing::threeDayWindowListsBothEnds()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    addWaybill(*db, {1, "a", QDate(2016, 5, 3)});
    addWaybill(*db, {2, "b", QDate(2016, 5, 4)});
    addWaybill(*db, {3, "c", QDate(2016, 5, 7)});
    addWaybill(*db, {4, "d", QDate(2016, 5, 8)});
    // The window from 05-04 to 05-07 keeps both ends and leaves out 05-03 and the later 05-08;
    // index 0 keeps all four.
    QCOMPARE(found(*db, HistoryFilter::dateWindow(1, QDate(2016, 5, 7))), (QList<int>{2, 3}));
    QCOMPARE(found(*db, HistoryFilter::dateWindow(0, QDate(2016, 5, 7))), (QList<int>{1, 2, 3, 4}));
}

void TestHistoryListing::textConditions_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("equals");
    QTest::addColumn<QList<int>>("serials");
    for (Engine engine : testEngines()) {
        // Names a row by engine and label, puts the engine first, and returns a pointer so the
        // remaining columns can be streamed with *row(...).
        const auto row = [engine](const char* name) {
            return &(
                QTest::newRow(qPrintable(engineName(engine) + QLatin1Char(' ') + QString::fromUtf8(name)))
                << int(engine));
        };
        *row("contains 张") << "DW1"
                            << "张" << false << QList<int>{1, 2, 3, 15};
        *row("equals 张") << "DW1"
                          << "张" << true << QList<int>{3};
        *row("contains trimmed, two characters") << "DW1"
                                                 << "  张三 " << false << QList<int>{1, 15};
        *row("three characters") << "DW1"
                                 << "张三丰" << false << QList<int>{15};
        *row("longer, a piece twice") << "DW1"
                                      << "张三丰张" << false << QList<int>{};
        // "包含" folds the case of letters, as the address book does; "等于" keeps it.
        *row("upper case finds both") << "DW1"
                                      << "AB" << false << QList<int>{10, 14};
        *row("lower case finds both") << "DW1"
                                      << "ab" << false << QList<int>{10, 14};
        *row("one letter, other case") << "DW1"
                                       << "B" << false << QList<int>{4, 6, 9, 10, 12, 14};
        *row("three letters, other case") << "DW1"
                                          << "o'b" << false << QList<int>{4};
        *row("waybill number typed in lower case") << "QT4"
                                                   << "sf12" << false << QList<int>{16};
        *row("equals keeps the case") << "DW1"
                                      << "ab" << true << QList<int>{10};
        *row("one digit") << "QT4"
                          << "9" << false << QList<int>{2};
        *row("sender, two characters") << "ZY1"
                                       << "李四" << false << QList<int>{3};
        *row("quote contains") << "DW1"
                               << "O'Brien" << false << QList<int>{4};
        *row("quote equals") << "DW1"
                             << "O'Brien" << true << QList<int>{4};
        *row("percent literal") << "DW1"
                                << "50%" << false << QList<int>{5};
        *row("percent alone") << "DW1"
                              << "%" << false << QList<int>{5};
        *row("underscore literal") << "DW1"
                                   << "a_b" << false << QList<int>{6};
        *row("underscore, two characters") << "DW1"
                                           << "_b" << false << QList<int>{6};
        *row("star literal") << "DW1"
                             << "a*" << false << QList<int>{7};
        *row("question mark literal") << "DW1"
                                      << "a?" << false << QList<int>{11};
        *row("bracket literal") << "DW1"
                                << "[1" << false << QList<int>{12};
        *row("bracket alone") << "DW1"
                              << "]" << false << QList<int>{12};
        *row("double quotes") << "DW1"
                              << "\"hi\"" << false << QList<int>{13};
        *row("one double quote") << "DW1"
                                 << "\"" << false << QList<int>{13};
        *row("number contains") << "QT4"
                                << "0012" << false << QList<int>{1, 2};
        *row("number equals") << "QT4"
                              << "0012345" << true << QList<int>{1};
        *row("sender") << "ZY1"
                       << "李" << false << QList<int>{3};
        *row("nothing") << "DW1"
                        << "王" << false << QList<int>{};
        // Pasted texts with a NUL or half a surrogate pair are looked for without them: no SQL
        // error, and a lost half is not a "?".
        *row("NUL inside") << "DW1" << QString::fromUtf16(u"张\u0000三", 3) << false << QList<int>{1, 15};
        *row("NUL, equals") << "DW1" << QString::fromUtf16(u"张\u0000", 2) << true << QList<int>{3};
        *row("lone surrogate") << "DW1" << QString("张三") + QChar(0xD800) << false << QList<int>{1, 15};
        *row("lone surrogate beside a letter")
            << "DW1" << QString("c") + QChar(0xDC00) << false << QList<int>{11};
    }
}

void TestHistoryListing::textConditions()
{
    QFETCH(int, engine);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, equals);
    QFETCH(QList<int>, serials);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    // By the matches expected in the data rows, the items are serial, DW1, date, template, signed,
    // QT4 and ZY1; "contains 张" traces to 1 (张三), 2 (小张), 3 (张) and 15 (张三丰甲).
    addWaybill(*db, {1, "张三", {}, "EMS", false, "0012345"});
    addWaybill(*db, {2, "小张", {}, "EMS", false, "90012"});
    addWaybill(*db, {3, "张", {}, "EMS", false, "", "李四"});
    addWaybill(*db, {4, "O'Brien"});
    addWaybill(*db, {5, "50%"});
    addWaybill(*db, {6, "a_b"});
    addWaybill(*db, {7, "a*"});
    addWaybill(*db, {8, "50x"});
    addWaybill(*db, {9, "axb"});
    addWaybill(*db, {10, "ab"});
    addWaybill(*db, {11, "a?c"});
    addWaybill(*db, {12, "b[1]"});
    addWaybill(*db, {13, "say \"hi\""});
    addWaybill(*db, {14, "AB"});
    addWaybill(*db, {15, "张三丰甲"});
    addWaybill(*db, {16, "", {}, "EMS", false, "SF123"});
    const auto match = equals ? HistoryFilter::Match::Equals : HistoryFilter::Match::Contains;
    // Wildcards stay literal: "50%" finds only 5, not 50x; "a_b" only 6, not axb; "0012" finds 1
    // and 2 because 90012 holds it too.
    QCOMPARE(found(*db, textFilter(field, text, match)), serials);
}

void TestHistoryListing::templateDateRangeAndSignState()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    addWaybill(*db, {1, "a", QDate(2016, 5, 1), "EMS", true});
    addWaybill(*db, {2, "a", QDate(2016, 5, 2), "顺丰", false});
    addWaybill(*db, {3, "a", QDate(2016, 5, 3), "EMS", false});
    addWaybill(*db, {4, "b", QDate(2016, 5, 4), "EMS", true});

    HistoryFilter filter;
    filter.templateName = QStringLiteral("EMS");
    // Three of the four waybills use the EMS template.
    QCOMPARE(found(*db, filter), (QList<int>{1, 3, 4}));
    filter.sign = HistoryFilter::SignState::Signed;
    // Signed narrows to 1 and 4, unsigned to 3.
    QCOMPARE(found(*db, filter), (QList<int>{1, 4}));
    filter.sign = HistoryFilter::SignState::Unsigned;
    QCOMPARE(found(*db, filter), (QList<int>{3}));

    HistoryFilter range;
    range.from = QDate(2016, 5, 2);
    range.to = QDate(2016, 5, 3);
    // Both ends are included: 05-02 and 05-03.
    QCOMPARE(found(*db, range), (QList<int>{2, 3}));
    // One date alone is no condition.
    range.to = QDate();
    QCOMPARE(found(*db, range), (QList<int>{1, 2, 3, 4}));

    HistoryFilter combined =
        textFilter(QStringLiteral("DW1"), QStringLiteral("a"), HistoryFilter::Match::Equals);
    combined.sign = HistoryFilter::SignState::Signed;
    // DW1 equals "a" and signed: 4 is signed but holds "b".
    QCOMPARE(found(*db, combined), (QList<int>{1}));
}

void TestHistoryListing::cellsOfARow()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    db->exec(
        "INSERT INTO ExpressList(FLCode,PaLi,ReportName,AddDate,Sign,SignTime,ZY18,DW1,DW17,QT4,QT21,ZDY10,"
        "GX1,GX20) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {7, 7, "EMS", "2016-05-07", true, "2016-05-08 09:10:11", "签名", "张三", "大头笔", "0012", "壹元",
         "自定", true, false});
    // Reads a single row and checks where each stored field lands among the 92 cells.
    const QList<HistoryRow> rows = HistoryListing(*db, {}).rows({PageSeek::From::Start, {}, 0, 10});
    QCOMPARE(rows.size(), 1);
    const QStringList& cells = rows.first().cells;
    QCOMPARE(cells.size(), 92);
    QCOMPARE(cells.at(1), QStringLiteral("7"));
    QCOMPARE(cells.at(2), QStringLiteral("EMS"));
    QCOMPARE(cells.at(3), QStringLiteral("2016-05-07"));
    QCOMPARE(cells.at(4), QStringLiteral("2016-05-08 09:10:11"));
    // Sign is shown as text, and column 44 keeps the leading zeros of QT4.
    QCOMPARE(cells.at(5), QStringLiteral("已签收"));
    QCOMPARE(cells.at(23), QStringLiteral("签名"));
    QCOMPARE(cells.at(24), QStringLiteral("张三"));
    QCOMPARE(cells.at(40), QStringLiteral("大头笔"));
    QCOMPARE(cells.at(44), QStringLiteral("0012"));
    QCOMPARE(cells.at(61), QStringLiteral("壹元"));
    QCOMPARE(cells.at(71), QStringLiteral("自定"));
    QCOMPARE(cells.at(72), QStringLiteral("√"));
    // GX1 true shows "√", GX20 false an empty cell.
    QCOMPARE(cells.at(91), QString());
}

// Older data keeps dates, times and check boxes in other forms; SQLite stores them as they came.
void TestHistoryListing::storedTextsInOtherForms_data()
{
    // -1 and "True" count as ticked, 0 and 2 do not; an impossible day or hour, a dotted date and
    // a blank time all give empty cells.
    QTest::addColumn<QVariant>("addDate");
    QTest::addColumn<QVariant>("signTime");
    QTest::addColumn<QVariant>("check");
    QTest::addColumn<QStringList>("cells"); // columns 3, 4 and 72
    QTest::newRow("stored forms") << QVariant("2016-05-07") << QVariant("2016-05-08 09:10:11") << QVariant(1)
                                  << QStringList{"2016-05-07", "2016-05-08 09:10:11", "√"};
    QTest::newRow("date with time, date alone")
        << QVariant("2016-05-07 00:00:00") << QVariant("2016-05-08") << QVariant(-1)
        << QStringList{"2016-05-07", "2016-05-08 00:00:00", "√"};
    QTest::newRow("T between date and time")
        << QVariant("2016-05-07") << QVariant("2016-05-08T09:10:11") << QVariant("True")
        << QStringList{"2016-05-07", "2016-05-08 09:10:11", "√"};
    QTest::newRow("no such day or hour") << QVariant("2016-02-30") << QVariant("2016-05-08 25:10:11")
                                         << QVariant(2) << QStringList{"", "", ""};
    QTest::newRow("not a date, unticked")
        << QVariant("07.05.2016") << QVariant("  ") << QVariant(0) << QStringList{"", "", ""};
}

void TestHistoryListing::storedTextsInOtherForms()
{
    QFETCH(QVariant, addDate);
    QFETCH(QVariant, signTime);
    QFETCH(QVariant, check);
    QFETCH(QStringList, cells);
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch);
    // Values are bound as given, so SQLite keeps the text or number forms of the data row.
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,AddDate,SignTime,GX1) VALUES(1,1,?,?,?)",
             {addDate, signTime, check});
    const QList<HistoryRow> rows = HistoryListing(*db, {}).rows({PageSeek::From::Start, {}, 0, 10});
    QCOMPARE(rows.size(), 1);
    const QStringList& row = rows.first().cells;
    QCOMPARE((QStringList{row.at(3), row.at(4), row.at(72)}), cells);
}

void TestHistoryListing::pagesFollowTheSerials()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    {
        Transaction transaction(*db);
        for (int serial = 1; serial <= 250; ++serial)
            addWaybill(*db, {serial * 2, serial % 2 ? "odd" : "even"});
        transaction.commit();
    }
    const HistoryListing listing(*db, textFilter("DW1", "odd", HistoryFilter::Match::Equals));
    QCOMPARE(listing.count(), 125);
    const QList<HistoryRow> first = listing.rows({PageSeek::From::Start, {}, 0, 50});
    QCOMPARE(first.size(), 50);
    QCOMPARE(first.first().serial, 2);
    const QList<HistoryRow> next =
        listing.rows({PageSeek::From::After, HistoryListing::keyOf(first.last()), 0, 50});
    QCOMPARE(next.first().serial, first.last().serial + 4);
    const QList<HistoryRow> last = listing.rows({PageSeek::From::End, {}, 0, 1});
    // Reading from the end with a limit of 1 gives the highest match, 249 times 2.
    QCOMPARE(last.first().serial, 498);
}

void TestHistoryListing::containsFollowsChangesAndDeletes_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("text");
    for (Engine engine : testEngines())
        for (const char* text : {"张", "张三", "张三丰", "张三丰甲"})
            QTest::newRow(qPrintable(engineName(engine) + QLatin1Char(' ') + QString::fromUtf8(text)))
                << int(engine) << QString::fromUtf8(text);
}

void TestHistoryListing::containsFollowsChangesAndDeletes()
{
    QFETCH(int, engine);
    QFETCH(QString, text);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    addWaybill(*db, {1, text + "乙"});
    addWaybill(*db, {2, "李四"});
    const HistoryFilter filter = textFilter("DW1", text, HistoryFilter::Match::Contains);
    // Waybill 1 holds the text followed by 乙; waybill 2 does not hold it.
    QCOMPARE(found(*db, filter), (QList<int>{1}));
    db->exec("UPDATE ExpressList SET DW1=? WHERE PaLi=?", {"王" + text, 2});
    db->exec("UPDATE ExpressList SET DW1=? WHERE PaLi=?", {"李", 1});
    // After the updates the text is in 2 only, and 1 now holds 李.
    QCOMPARE(found(*db, filter), (QList<int>{2}));
    // Signing off changes no text the index holds.
    db->exec("UPDATE ExpressList SET Sign=?, SignTime=? WHERE PaLi=?", {true, "2016-05-08 09:10:11", 2});
    QCOMPARE(found(*db, filter), (QList<int>{2}));
    QCOMPARE(found(*db, textFilter("DW1", "李", HistoryFilter::Match::Contains)), (QList<int>{1}));
    db->exec("DELETE FROM ExpressList WHERE PaLi=?", {2});
    // Deleting 2 removes it from the results; a new waybill holding the text is found at once.
    QCOMPARE(found(*db, filter), (QList<int>{}));
    addWaybill(*db, {3, text});
    QCOMPARE(found(*db, filter), (QList<int>{3}));
}

void TestHistoryListing::severalTextsAndOtherConditions()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    addWaybill(*db, {1, "张三", QDate(2016, 5, 1), "EMS", true, "001", "李四"});
    addWaybill(*db, {2, "张三", QDate(2016, 5, 2), "EMS", false, "002", "李四"});
    addWaybill(*db, {3, "张三", QDate(2016, 5, 3), "EMS", true, "003", "王五"});
    addWaybill(*db, {4, "赵六", QDate(2016, 5, 4), "EMS", true, "004", "李四"});
    if (Engine(engine) == Engine::Postgres) {
        // Two-character texts of every search field have their index of pieces, also after the
        // database is opened again (the pieces' function is made anew).
        createSchema(*db, DatabaseRole::Main);
        // Compares the pair columns the database reports with the search fields, lower-cased to
        // the form PostgreSQL gives unquoted names.
        QStringList pairs = GramIndex::postgresPairColumns(*db, "ExpressList");
        pairs.sort();
        QStringList fields = TextSearchIndex::waybillFields().join(',').toLower().split(',');
        fields.sort();
        QCOMPARE(pairs, fields);
    }
    HistoryFilter filter = textFilter("DW1", "张", HistoryFilter::Match::Contains);
    filter.addText("ZY1", "李四", HistoryFilter::Match::Contains);
    // 张 in DW1 and 李四 in ZY1: 3 has another sender, 4 another recipient.
    QCOMPARE(found(*db, filter), (QList<int>{1, 2}));
    filter.sign = HistoryFilter::SignState::Signed;
    QCOMPARE(found(*db, filter), (QList<int>{1}));
    filter.addText("QT4", "001", HistoryFilter::Match::Equals);
    filter.from = QDate(2016, 5, 1);
    filter.to = QDate(2016, 5, 1);
    HistoryListing listing(*db, filter);
    const HistoryListing::Opening opening = listing.open();
    // Every condition together keeps only waybill 1, and its count is complete.
    QCOMPARE(opening.counted, 1);
    QVERIFY(opening.complete);
    QCOMPARE(serials(listing), QList<int>{1});
}

// More matches than the first count goes to: the count stops at the limit, the pages are read in
// serial order, and the whole count comes when asked for.
void TestHistoryListing::commonTextIsCountedProvisionally()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    // 150 more waybills than the count limit, every recipient holding 人 and 件人; dates move one day
    // per 100 serials.
    const int waybills = HistoryListing::kCountLimit + 150;
    {
        Transaction transaction(*db);
        for (int serial = 1; serial <= waybills; ++serial)
            addWaybill(*db,
                       {serial, QString("收件人%1").arg(serial), QDate(2016, 5, 5).addDays(serial / 100)});
        transaction.commit();
    }
    for (const char* text : {"人", "件人"}) {
        HistoryListing common(*db, textFilter("DW1", text, HistoryFilter::Match::Contains));
        const HistoryListing::Opening opening = common.open();
        // The opening count stops at the limit and says it is incomplete, while rows still come in
        // serial order.
        QCOMPARE(opening.counted, HistoryListing::kCountLimit);
        QVERIFY(!opening.complete);
        const QList<HistoryRow> first = common.rows({PageSeek::From::Start, {}, 0, 3});
        QCOMPARE(first.size(), 3);
        QCOMPARE(first.last().serial, 3);
        // count() gives the whole number, and the last row is the highest serial.
        QCOMPARE(common.count(), waybills);
        QCOMPARE(common.rows({PageSeek::From::End, {}, 0, 1}).first().serial, waybills);
    }

    HistoryListing rare(*db, textFilter("DW1", "人1099", HistoryFilter::Match::Contains));
    const HistoryListing::Opening rareOpening = rare.open();
    // A rare text is counted exactly and completely.
    QCOMPARE(rareOpening.counted, 1);
    QVERIFY(rareOpening.complete);
    QCOMPARE(serials(rare), QList<int>{1099});

    // Below the limit the count is exact: the serials 1000..1099 and 1100..1150 hold "10" or "11"
    // once or twice, the others once at most.
    HistoryListing middle(*db, textFilter("DW1", "11", HistoryFilter::Match::Contains));
    // Fewer matches than the limit, so the opening count equals count() and the rows read.
    const HistoryListing::Opening middleOpening = middle.open();
    QVERIFY(middleOpening.complete);
    QCOMPARE(middleOpening.counted, middle.count());
    QCOMPARE(middleOpening.counted, int(serials(middle).size()));

    // A date window is counted exactly, however long.
    HistoryListing all(*db, HistoryFilter::dateWindow(0, QDate(2016, 5, 7)));
    // Index 0 has no date range, and the listing counts every waybill exactly.
    const HistoryListing::Opening allOpening = all.open();
    QCOMPARE(allOpening.counted, waybills);
    QVERIFY(allOpening.complete);
}

// A database of an earlier version has a trigram table kept by triggers: opening it puts the gram
// table in its place, filled from the waybills saved.
void TestHistoryListing::formerTrigramTableIsReplaced()
{
    // Removes the current gram table and its triggers, then builds the former FTS5 trigram table
    // with triggers keyed by FLCode.
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch);
    const QString grams = TextSearchIndex::sqliteTable();
    for (const char* suffix : {"_ai", "_ad", "_au"})
        db->exec(QString("DROP TRIGGER %1%2").arg(grams, suffix));
    db->exec("DROP TABLE " + grams);
    const QString columns = TextSearchIndex::waybillFields().join(',');
    const QString newValues = "new." + TextSearchIndex::waybillFields().join(",new.");
    db->exec("CREATE VIRTUAL TABLE ExpressListText USING fts5(" + columns +
             ", tokenize='trigram case_sensitive 1')");
    db->exec("CREATE TRIGGER ExpressListText_ai AFTER INSERT ON ExpressList BEGIN INSERT INTO "
             "ExpressListText(rowid," +
             columns + ") VALUES(new.FLCode," + newValues + "); END");
    db->exec(
        "CREATE TRIGGER ExpressListText_ad AFTER DELETE ON ExpressList BEGIN DELETE FROM ExpressListText "
        "WHERE rowid=old.FLCode; END");
    db->exec(
        "CREATE TRIGGER ExpressListText_au AFTER UPDATE ON ExpressList BEGIN DELETE FROM ExpressListText "
        "WHERE rowid=old.FLCode; INSERT INTO ExpressListText(rowid," +
        columns + ") VALUES(new.FLCode," + newValues + "); END");
    // Added while the former triggers run, so they are in the old table and not yet in the new
    // one.
    addWaybill(*db, {1, "张三丰", {}, "EMS", false, "0012345", "李四"});
    addWaybill(*db, {2, "小张", {}, "EMS", false, "90012"});
    QVERIFY(!TextSearchIndex::hasSqliteTable(*db));

    createSchema(*db, DatabaseRole::Main);
    QVERIFY(TextSearchIndex::hasSqliteTable(*db));
    // The LIKE pattern also matches the three former triggers, so 0 means the table and all of
    // them are gone.
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'ExpressListText%'").toInt(), 0);
    // The new table was filled from the waybills, not only made.
    QCOMPARE(
        db->scalar("SELECT COUNT(*) FROM ExpressListGrams WHERE ExpressListGrams MATCH ?", {"DW1:\"张\""})
            .toInt(),
        2);
    // Searches over the new table find the waybills saved before the change, in DW1, QT4 and ZY1.
    QCOMPARE(found(*db, textFilter("DW1", "张", HistoryFilter::Match::Contains)), (QList<int>{1, 2}));
    QCOMPARE(found(*db, textFilter("QT4", "12", HistoryFilter::Match::Contains)), (QList<int>{1, 2}));
    QCOMPARE(found(*db, textFilter("DW1", "张三丰", HistoryFilter::Match::Contains)), (QList<int>{1}));
    QCOMPARE(found(*db, textFilter("ZY1", "李", HistoryFilter::Match::Contains)), (QList<int>{1}));
    // Saving, changing and deleting go on without the former triggers.
    addWaybill(*db, {3, "张飞"});
    // Later inserts, updates and deletes keep the new index current: 张 is now only in waybill 3.
    db->exec("UPDATE ExpressList SET DW1=? WHERE PaLi=?", {"王五", 2});
    db->exec("DELETE FROM ExpressList WHERE PaLi=?", {1});
    QCOMPARE(found(*db, textFilter("DW1", "张", HistoryFilter::Match::Contains)), (QList<int>{3}));
    // Opening it again changes nothing.
    createSchema(*db, DatabaseRole::Main);
    // A second createSchema leaves the index as it was.
    QCOMPARE(found(*db, textFilter("DW1", "王", HistoryFilter::Match::Contains)), (QList<int>{2}));
}

void TestHistoryListing::removalByKey()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    addWaybill(*db, {1, "a"});
    addWaybill(*db, {2, "b"});
    const WaybillRemoval removal(*db);
    // The first remove of serial 2 succeeds; the second finds nothing to remove and returns false.
    QVERIFY(removal.remove(2));
    QVERIFY(!removal.remove(2));
    QCOMPARE(found(*db, {}), (QList<int>{1}));
}

QTEST_GUILESS_MAIN(TestHistoryListing)
#include "tst_history_listing.moc"
