/*
 * Tests KeysetPaging, which builds SQL fragments for paging a listing by a tuple of sort keys
 * instead of by offset. conditions checks, with no database, the after and before condition text,
 * the bound values and both ORDER BY forms for one to three keys. The other two tests run once for
 * each engine row. One walks a whole listing page by page, feeding the last row's keys back as the
 * cursor. The other reads the slices named by a PageSeek and compares each with the matching part
 * of the full listing.
 */
#include "db/database.h"
#include "db/keyset_paging.h"
#include "engine_rows.h"

#include <QSqlQuery>
#include <QtTest>
#include <algorithm>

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
    void seeksReadTheirSlice_data() { addEngineRows(); }
    void seeksReadTheirSlice();
};

void TestKeysetPaging::conditions_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantList>("cursor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QVariantList>("bound");
    // An empty cursor means the first page: no condition and nothing bound.
    QTest::newRow("first page") << QStringList{"PaLi", "FLCode"} << QVariantList{} << "" << QVariantList{};
    QTest::newRow("one key") << QStringList{"Code"} << QVariantList{7} << " AND (Code)>(?)"
                             << QVariantList{7};
    QTest::newRow("two keys") << QStringList{"PaLi", "FLCode"} << QVariantList{3, "0001"}
                              << " AND (PaLi,FLCode)>(?,?)" << QVariantList{3, "0001"};
    QTest::newRow("three keys") << QStringList{"A", "B", "C"} << QVariantList{1, 2, 3}
                                << " AND (A,B,C)>(?,?,?)" << QVariantList{1, 2, 3};
}

void TestKeysetPaging::conditions()
{
    QFETCH(QStringList, keys);
    QFETCH(QVariantList, cursor);
    const KeysetPaging paging(keys);
    QTEST(paging.after(cursor), "after");
    // Fetched only after the QTEST above, because replace on the next line edits it in place. The
    // before condition is the after condition with > turned into <.
    QFETCH(QString, after);
    QCOMPARE(paging.before(cursor), after.replace('>', '<'));
    QVariantList params;
    paging.bindAfter(params, cursor);
    QTEST(params, "bound");
    QCOMPARE(paging.orderBy(), " ORDER BY " + keys.join(','));
    // Descending order puts DESC after each key, e.g. PaLi,FLCode gives " ORDER BY PaLi
    // DESC,FLCode DESC".
    QCOMPARE(paging.orderBy(true), " ORDER BY " + keys.join(" DESC,") + " DESC");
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
        // 23 codes, C22 down to C00, go in with PaLi = i/4. That gives five groups of four and a
        // last group of three, each holding its codes in falling order, so the PaLi,FLCode order
        // differs from insertion order. Each row is inserted twice, in groups a and b, so the Grp
        // filter must hold on every page.
        for (int i = 0; i < 23; ++i) {
            // Zero-pads to two digits: i=0 gives C22 and i=22 gives C00.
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
        // The limit is bound after the cursor values, matching the order of the placeholders in
        // the text.
        params << KeysetPaging::limitValue(5);
        QSqlQuery page = db->query("SELECT PaLi,FLCode FROM Listing WHERE Grp=?" + paging.after(cursor) +
                                       paging.orderBy() + KeysetPaging::limit(),
                                   params);
        int rows = 0;
        more = false;
        while (page.next()) {
            // A sixth row only marks that another page follows. It is not read into the cursor, so
            // the next page starts right after the fifth row. This means the bound limit must let
            // more than 5 rows through.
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
    // 23 rows at 5 a page make four full pages and a fifth of 3. On the fifth page no sixth row
    // appears, so the loop ends with pages at 5.
    QCOMPARE(pages, 5);
}

// Every way a page is read - from the start, after or before a row's key, from the end, passing
// over rows - brings the slice of the listing it names (reads towards the start reversed).
void TestKeysetPaging::seeksReadTheirSlice()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    db->exec("CREATE TABLE Listing(PaLi INTEGER, FLCode VARCHAR(20))");
    {
        Transaction transaction(*db);
        // 60 rows with PaLi = i/7 and codes K59 down to K00. Within each PaLi group the FLCode
        // order reverses insertion order, and group ends fall inside the slices read below.
        for (int i = 0; i < 60; ++i)
            db->exec("INSERT INTO Listing(PaLi,FLCode) VALUES(?,?)",
                     {i / 7, QString("K%1").arg(59 - i, 2, 10, QChar('0'))});
        transaction.commit();
    }
    const KeysetPaging paging({"PaLi", "FLCode"});
    const auto read = [&](const PageSeek& seek) {
        // The leading 0 fills the PaLi>=? placeholder written before the seek fragment, so
        // bindSeek has to append after it.
        QVariantList params{0};
        paging.bindSeek(params, seek);
        QSqlQuery query =
            db->query("SELECT PaLi,FLCode FROM Listing WHERE PaLi>=?" + paging.seek(seek), params);
        QList<QVariantList> rows;
        while (query.next())
            rows << QVariantList{query.value(0).toInt(), query.value(1).toString()};
        // Seeks towards the start come back in descending key order. Reversing restores listing
        // order so they compare with mid().
        if (seek.descending())
            std::reverse(rows.begin(), rows.end());
        return rows;
    };
    // A Start seek with no skip and a count of 100 reads all 60 rows, which serve as the reference
    // the other seeks are sliced from.
    const QList<QVariantList> all = read({PageSeek::From::Start, {}, 0, 100});
    QCOMPARE(all.size(), 60);
    using F = PageSeek::From;
    QCOMPARE(read({F::Start, {}, 10, 5}), all.mid(10, 5));
    QCOMPARE(read({F::After, all.at(13), 0, 6}), all.mid(14, 6));
    // After index 13 the next row is index 14. Skipping 20 moves the start to 34, and 6 rows
    // follow.
    QCOMPARE(read({F::After, all.at(13), 20, 6}), all.mid(34, 6));
    QCOMPARE(read({F::Before, all.at(13), 0, 6}), all.mid(7, 6));
    // Before index 13 the nearest row is 12. Skipping 5 makes 7 the last row read, so the 6 rows
    // are indexes 2 to 7.
    QCOMPARE(read({F::Before, all.at(13), 5, 6}), all.mid(2, 6));
    // Only 3 rows lie before index 3, so a count of 6 yields a short page, neither an error nor
    // padding.
    QCOMPARE(read({F::Before, all.at(3), 0, 6}), all.mid(0, 3)); // runs into the start
    QCOMPARE(read({F::End, {}, 0, 4}), all.mid(56, 4));
    // From the end, skipping 21 makes 38 the last row read (59 - 21), so the 8 rows are indexes 31
    // to 38.
    QCOMPARE(read({F::End, {}, 21, 8}), all.mid(31, 8));
}

QTEST_GUILESS_MAIN(TestKeysetPaging)
#include "tst_keyset_paging.moc"
