/*
 * Checks the recipient text search on each test engine. A small book is filled with Chinese,
 * mixed-case, digit, quote, LIKE-wildcard and blank texts, and each search is checked for the
 * codes it returns. Other tests check that the index follows inserts, updates, moves and deletes
 * made with plain SQL on Btype, that a text found in most rows is counted only up to
 * ContactStore::kSearchCountLimit until searchCount is asked, and that a VACUUM INTO copy and a
 * rebuild after an FTS5 'delete-all' still find the right rows. The last test checks the exact
 * MATCH text that GramIndex::sqliteMatch builds. Every test opens its own scratch database, so no
 * state passes between rows.
 */
#include "address_book_fixture.h"
#include "addressbook/contact_store.h"
#include "db/contact_text_index.h"
#include "db/gram_index.h"
#include "engine_rows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Group code that the tests give top-level contacts as their FLGroup.
const QString kRoot = "00000000";
// Item numbers passed to search. The cases show 0 finding by name, 1 by company and 16 by
// initials.
constexpr int kName = 0;
constexpr int kCompany = 1;
constexpr int kInitials = 16;

// Contacts whose names and companies hold texts of every kind a search meets: Chinese, mixed
// case, digits, quotes and the characters LIKE and FTS5 treat specially.
void fillBook(const Database& db)
{
    // insertContact takes kind, code, group, PaLi position, group flag, name, initials and,
    // optionally, company, in that order.
    insertContact(db, ContactKind::Recipient, "0001", kRoot, 1, false, "张伟", "ZW", "北京华联超市");
    insertContact(db, ContactKind::Recipient, "0002", kRoot, 2, false, "王张伟明", "WZWM", "13800138000");
    insertContact(db, ContactKind::Recipient, "0003", kRoot, 3, false, "O'Brien", "OB", "100%纯棉_A");
    insertContact(db, ContactKind::Recipient, "0004", kRoot, 4, false, "李\"四\"", "LS", "Ｂ栋 3-2");
    insertContact(db, ContactKind::Recipient, "0005", kRoot, 5, false, "赵珊", "ZS", "13900139000");
    // A group row whose name holds 张, so the one-character case can show that groups are never
    // found.
    insertContact(db, ContactKind::Recipient, "0006", kRoot, 6, true, "张家分组", "ZJFZ");
}

// Runs the plain search and keeps only the codes, in the order the search returns them.
QStringList found(const ContactStore& store, int item, const QString& text)
{
    return codesOf(store.search(item, text).rows);
}

} // namespace

class TestContactSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    void findsTextsOfEveryLength_data();
    void findsTextsOfEveryLength();
    // Each _data slot that calls addEngineRows gives one row per test engine and nothing else.
    void followsInsertUpdateMoveAndDelete_data() { addEngineRows(); }
    void followsInsertUpdateMoveAndDelete();
    void commonTextIsCountedProvisionally_data() { addEngineRows(); }
    void commonTextIsCountedProvisionally();
    void snapshotCopyKeepsItsIndex();
    void rebuildRestoresAnEmptiedIndex();
    void matchExpression_data();
    void matchExpression();
};

// Rows are every case crossed with every engine from testEngines(), named "engine: case".
void TestContactSearchIndex::findsTextsOfEveryLength_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    struct Case
    {
        const char* name;
        int item;
        QString text;
        QStringList expected;
    };
    // Worked cases: "北京超市" finds nothing, because 北京 and 超市 both lie in 北京华联超市 but not next to
    // each other. "9" finds only 0005, because 13900139000 holds a 9 and 13800138000 does not.
    // "38" finds only 0002. Texts with "%" or "_" must match those characters literally, and NUL
    // or lone-surrogate units are dropped before searching.
    const QList<Case> cases{
        {"one character", kName, "张", {"0001", "0002"}}, // never the group 张家分组
        {"two characters", kName, "张伟", {"0001", "0002"}},
        {"three characters", kName, "张伟明", {"0002"}},
        {"longer text", kCompany, "华联超市", {"0001"}},
        {"pieces present but apart", kCompany, "北京超市", {}},
        {"one digit", kCompany, "9", {"0005"}},
        {"two digits", kCompany, "38", {"0002"}},
        {"phone number", kCompany, "13800138000", {"0002"}},
        {"initials in lower case", kInitials, "zw", {"0001", "0002"}},
        {"name in other case", kName, "o'BRIEN", {"0003"}},
        {"single quote", kName, "'", {"0003"}},
        {"percent is literal", kCompany, "0%", {"0003"}},
        {"underscore is literal", kCompany, "_A", {"0003"}},
        {"percent alone", kCompany, "%", {"0003"}},
        {"double quote", kName, "\"四\"", {"0004"}},
        {"blank inside", kCompany, "栋 3", {"0004"}},
        {"full-width letter", kCompany, "Ｂ", {"0004"}},
        {"absent", kName, "无此人", {}},
        // Pasted texts with a NUL or half a surrogate pair are looked for without them.
        {"NUL inside", kName, QString::fromUtf16(u"张\u0000伟", 3), {"0001", "0002"}},
        {"lone surrogate", kName, QString::fromUtf16(u"张伟") + QChar(0xD800), {"0001", "0002"}},
        {"lone surrogate beside a quote", kName, QChar(0xDC00) + QString("'"), {"0003"}},
    };
    for (Engine engine : testEngines())
        for (const Case& c : cases)
            QTest::addRow("%s: %s", qPrintable(engineName(engine)), c.name)
                << int(engine) << c.item << c.text << c.expected;
}

void TestContactSearchIndex::findsTextsOfEveryLength()
{
    // Fetches the row's engine, item, text and expected codes.
    QFETCH(int, engine);
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // A fresh scratch database for each row, filled with the same book.
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db);
    const ContactStore store(*db, ContactKind::Recipient);
    // startSearch returns complete, narrowed and counted. Every case here is small enough to be
    // counted completely and served through the index.
    const ContactStore::Search search = store.startSearch(item, text);
    QVERIFY(search.complete);
    QVERIFY(search.narrowed); // the pages come through the index
    QCOMPARE(search.counted, expected.size());
    // A page of 50 from the start is larger than any expected list, so one page holds every hit.
    QCOMPARE(codesOf(store.searchAt(search, {PageSeek::From::Start, {}, 0, 50})), expected);
    // The started search and the plain search must agree on both the rows and their order.
    QCOMPARE(found(store, item, text), expected);
}

void TestContactSearchIndex::followsInsertUpdateMoveAndDelete()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db);
    // The store is made once, before the writes. The writes go straight to Btype, so each later
    // lookup shows whether the index followed the table.
    const ContactStore store(*db, ContactKind::Recipient);
    insertContact(*db, ContactKind::Recipient, "0007", kRoot, 7, false, "钱多多", "QDD");
    // 多 appears only in the new contact's name.
    QCOMPARE(found(store, kName, "多"), QStringList{"0007"});

    // Renaming through DW1 (the column the name search uses, as matchExpression shows) must drop
    // the old text and add the new one.
    db->exec("UPDATE Btype SET DW1=? WHERE FLCode=?", {"孙少少", "0007"});
    QVERIFY(found(store, kName, "多").isEmpty());
    QCOMPARE(found(store, kName, "少少"), QStringList{"0007"});

    // Moving the contact changes neither its texts nor what finds it.
    db->exec("UPDATE Btype SET FLGroup=?, PaLi=? WHERE FLCode=?", {kRoot, 0, "0007"});
    // FLGroup is set back to the root and PaLi to 0.
    QCOMPARE(found(store, kName, "孙少"), QStringList{"0007"});

    db->exec("DELETE FROM Btype WHERE FLCode=?", {"0001"});
    // With 0001 gone, 张伟 is still found inside 王张伟明.
    QCOMPARE(found(store, kName, "张伟"), QStringList{"0002"});
    db->exec("DELETE FROM Btype WHERE FLCode=?", {"0007"});
    // Once 0007 is deleted, no name holds 少.
    QVERIFY(found(store, kName, "少").isEmpty());
}

void TestContactSearchIndex::commonTextIsCountedProvisionally()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // 150 more contacts than the count limit, so a text found in every name outruns it.
    const int contacts = ContactStore::kSearchCountLimit + 150;
    {
        // All inserts go in one transaction, which is committed before the store is made. Codes
        // are i zero-padded to six digits, so i=7 gives "000007", PaLi is i and the name is 客户i.
        Transaction transaction(*db);
        for (int i = 0; i < contacts; ++i)
            insertContact(*db, ContactKind::Recipient, QString("%1").arg(i, 6, 10, QChar('0')), kRoot, i,
                          false, QString("客户%1").arg(i), "KH");
        transaction.commit();
    }
    const ContactStore store(*db, ContactKind::Recipient);

    // Every name holds 客. Counting stops at the limit, so the search is neither complete nor
    // narrowed through the index.
    const ContactStore::Search common = store.startSearch(kName, "客");
    QVERIFY(!common.complete);
    QVERIFY(!common.narrowed);
    QCOMPARE(common.counted, ContactStore::kSearchCountLimit);
    // searchCount finishes the count and returns every contact.
    QCOMPARE(store.searchCount(common), contacts);
    // Seeking from the end with a page of 2 gives the last two codes, the highest first.
    const QList<ContactRecord> last = store.searchAt(common, {PageSeek::From::End, {}, 0, 2});
    QCOMPARE(codesOf(last), (QStringList{QString("%1").arg(contacts - 1, 6, 10, QChar('0')),
                                         QString("%1").arg(contacts - 2, 6, 10, QChar('0'))}));

    // Only one name here is exactly 客户1099, so the count finishes at 1 and the search is complete.
    const ContactStore::Search rare = store.startSearch(kName, "客户1099");
    QVERIFY(rare.complete);
    QCOMPARE(rare.counted, 1);
    QCOMPARE(store.searchCount(rare), 1);
    QCOMPARE(codesOf(store.searchAt(rare, {PageSeek::From::Start, {}, 0, 10})), QStringList{"001099"});
}

// The backup copies with VACUUM INTO; the copy's index must still point at the right rows.
void TestContactSearchIndex::snapshotCopyKeepsItsIndex()
{
    // SQLite only, because VACUUM INTO and sqliteFile belong to that engine.
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db);
    // Gaps in the rowids, as deletions leave them.
    db->exec("DELETE FROM Btype WHERE FLCode IN ('0001','0003')");
    // This row is inserted after the deletions.
    insertContact(*db, ContactKind::Recipient, "0008", kRoot, 8, false, "张伟强", "ZWQ");
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.db");
    // The target file path is bound as a parameter.
    db->exec("VACUUM INTO ?", {copy});

    // The copy is opened as its own Database, with the scratch settings but the copied file.
    ConnectionSettings settings = scratch.settings();
    settings.sqliteFile = copy;
    Database copied("snapshot-copy", settings);
    QVERIFY(copied.open());
    const ContactStore store(copied, ContactKind::Recipient);
    // 0001 was deleted, so 张伟 finds 0002 (王张伟明) and 0008 (张伟强).
    QCOMPARE(found(store, kName, "张伟"), (QStringList{"0002", "0008"}));
    // A delete on the copy must also reach the copy's own index.
    copied.exec("DELETE FROM Btype WHERE FLCode=?", {"0002"});
    QCOMPARE(found(store, kName, "张"), QStringList{"0008"});
    // 13900139000 holds 139, while 13800138000 does not.
    QCOMPARE(found(store, kCompany, "139"), QStringList{"0005"});
}

void TestContactSearchIndex::rebuildRestoresAnEmptiedIndex()
{
    // SQLite only, because the test writes an FTS5 command to BtypeGrams.
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db);
    const ContactStore store(*db, ContactKind::Recipient);
    // FTS5's 'delete-all' command empties BtypeGrams while Btype keeps its rows, so the search
    // finds nothing until ContactTextIndex::rebuild refills it.
    db->exec("INSERT INTO BtypeGrams(BtypeGrams) VALUES('delete-all')");
    QVERIFY(found(store, kName, "张伟").isEmpty());
    ContactTextIndex::rebuild(*db);
    QCOMPARE(found(store, kName, "张伟"), (QStringList{"0001", "0002"}));
}

// Texts of up to three characters become one quoted phrase. Longer texts become their
// three-character pieces joined with AND, each piece listed once: "abab" yields aba, bab and aba
// again, and the second aba is left out. A quote inside a phrase is doubled. The last case is
// three characters of six UTF-16 units, so it stays one phrase.
void TestContactSearchIndex::matchExpression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one character") << "张"
                                   << "DW1:\"张\"";
    QTest::newRow("three characters") << "abc"
                                      << "DW1:\"abc\"";
    QTest::newRow("longer: every piece once") << "abab"
                                              << "DW1:\"aba\" AND DW1:\"bab\"";
    QTest::newRow("quote doubled") << "a\"b"
                                   << "DW1:\"a\"\"b\"";
    QTest::newRow("pieces count characters, not UTF-16 units") << "𠀀𠀁𠀂"
                                                               << "DW1:\"𠀀𠀁𠀂\"";
}

void TestContactSearchIndex::matchExpression()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The column name passed in becomes each phrase's column prefix.
    QCOMPARE(GramIndex::sqliteMatch("DW1", text), expected);
}

QTEST_GUILESS_MAIN(TestContactSearchIndex)
#include "tst_contact_search_index.moc"
