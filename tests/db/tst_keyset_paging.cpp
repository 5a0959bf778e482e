#include "db/database.h"
#include "db/keyset_paging.h"
#include "engine_rows.h"

#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestKeysetPaging : public QObject
{
    Q_OBJECT

private slots:
    void conditions_data();
    void conditions();
    void pagesCoverTheListingOnce_data() { addEngineRows(); }
    void pagesCoverTheListingOnce();
};

void TestKeysetPaging::conditions_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantList>("cursor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QVariantList>("bound");
    QTest::newRow("first page") << QStringList{"PaLi", "FLCode"} << QVariantList{} << "" << QVariantList{};
    QTest::newRow("one key") << QStringList{"Code"} << QVariantList{7} << " AND (Code>?)" << QVariantList{7};
    QTest::newRow("two keys") << QStringList{"PaLi", "FLCode"} << QVariantList{3, "0001"}
                              << " AND (PaLi>? OR (PaLi=? AND FLCode>?))" << QVariantList{3, 3, "0001"};
    QTest::newRow("three keys") << QStringList{"A", "B", "C"} << QVariantList{1, 2, 3}
                                << " AND (A>? OR (A=? AND B>?) OR (A=? AND B=? AND C>?))"
                                << QVariantList{1, 1, 2, 1, 2, 3};
}

void TestKeysetPaging::conditions()
{
    QFETCH(QStringList, keys);
    QFETCH(QVariantList, cursor);
    const KeysetPaging paging(keys);
    QTEST(paging.after(cursor), "after");
    QVariantList params;
    paging.bindAfter(params, cursor);
    QTEST(params, "bound");
    QCOMPARE(paging.orderBy(), " ORDER BY " + keys.join(','));
}

// Rows with equal first keys across page ends: every row comes once, in order, and the count
// read first is the number of rows the pages bring.
void TestKeysetPaging::pagesCoverTheListingOnce()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    db->exec("CREATE TABLE Listing(PaLi INTEGER, FLCode VARCHAR(20), Grp VARCHAR(10))");
    QStringList expected;
    {
        Transaction transaction(*db);
        for (int i = 0; i < 23; ++i) {
            const QString code = QString("C%1").arg(22 - i, 2, 10, QChar('0'));
            db->exec("INSERT INTO Listing(PaLi,FLCode,Grp) VALUES(?,?,?)", {i / 4, code, "a"});
            db->exec("INSERT INTO Listing(PaLi,FLCode,Grp) VALUES(?,?,?)", {i / 4, code, "b"});
        }
        transaction.commit();
    }
    QSqlQuery all = db->query("SELECT FLCode FROM Listing WHERE Grp=? ORDER BY PaLi,FLCode", {"a"});
    while (all.next())
        expected << all.value(0).toString();

    const KeysetPaging paging({"PaLi", "FLCode"});
    QCOMPARE(KeysetPaging::countRows(*db, "FROM Listing WHERE Grp=?", {"a"}), 23);
    QStringList read;
    QVariantList cursor;
    int pages = 0;
    for (bool more = true; more; ++pages) {
        QVariantList params{"a"};
        paging.bindAfter(params, cursor);
        params << KeysetPaging::limitValue(5);
        QSqlQuery page = db->query("SELECT PaLi,FLCode FROM Listing WHERE Grp=?" + paging.after(cursor) +
                                       paging.orderBy() + KeysetPaging::limit(),
                                   params);
        int rows = 0;
        more = false;
        while (page.next()) {
            if (rows == 5) {
                more = true;
                break;
            }
            read << page.value(1).toString();
            cursor = {page.value(0), page.value(1)};
            ++rows;
        }
    }
    QCOMPARE(read, expected);
    QCOMPARE(pages, 5);
}

QTEST_GUILESS_MAIN(TestKeysetPaging)
#include "tst_keyset_paging.moc"
