/*
 * Checks EntryContactSearch, which finds sender or recipient contacts by a field number and a
 * typed text and returns rows that codesOf turns into a list of codes. Each case builds a fresh
 * scratch database per engine, inserts the same small set of contacts through insertContact, then
 * compares the codes found with the expected list in order. The rows cover matching on the name or
 * company field, matching letters against the stored initials, the order of merged results with an
 * optional row limit, and the static looksLikeInitials test.
 */
#include "../addressbook/address_book_fixture.h"
#include "engine_rows.h"
#include "waybill/entry_contact_search.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestEntryContactSearch : public QObject
{
    Q_OBJECT

private slots:
    void findsByNameCompanyAndInitials_data();
    void findsByNameCompanyAndInitials();
    void keepsTheFirstRowsInListOrder_data();
    void keepsTheFirstRowsInListOrder();
    void initialsAreLettersOnly_data();
    void initialsAreLettersOnly();
};

void TestEntryContactSearch::findsByNameCompanyAndInitials_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine);
        for (ContactKind kind : {ContactKind::Sender, ContactKind::Recipient}) {
            const QString k = kind == ContactKind::Sender ? " Ztype" : " Btype";
            // Row names join engine, kind label and case name so that every row stays unique
            // across both nested loops.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(e + k + " " + name));
            };
            // Field 1 is the name: 张 finds 张三 and 张小明 but never 00001 张家, the row inserted with
            // the flag set to true.
            row("name") << int(engine) << int(kind) << 1 << "张" << QStringList{"0000100001", "0000100003"};
            // Letters are matched against the stored initials, so zs finds ZS only.
            row("initials find the name")
                << int(engine) << int(kind) << 1 << "zs" << QStringList{"0000100001"};
            // Initials match whatever the case: ZXM in capitals finds the row stored as ZXM.
            row("initials in capitals")
                << int(engine) << int(kind) << 1 << "ZXM" << QStringList{"0000100003"};
            // l is in the names Lily and O'Neil and in the initials LS and LILY; Lily matches both
            // ways yet comes back once.
            row("initials or name, each once") << int(engine) << int(kind) << 1 << "l"
                                               << QStringList{"0000100002", "0000100004", "0000100005"};
            row("company") << int(engine) << int(kind) << 2 << "物流" << QStringList{"0000100002"};
            // Initials are tried only on the name field, so zs in the company field finds nothing
            // although 张三 has ZS.
            row("company has no initials") << int(engine) << int(kind) << 2 << "zs" << QStringList{};
            row("nothing") << int(engine) << int(kind) << 1 << "王" << QStringList{};
            // The apostrophe is matched as a plain character and finds O'Neil.
            row("apostrophe is plain text")
                << int(engine) << int(kind) << 1 << "O'" << QStringList{"0000100005"};
        }
    }
}

void TestEntryContactSearch::findsByNameCompanyAndInitials()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    // The engine travels through the data rows as an int and is cast back here.
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    const ContactKind k = ContactKind(kind);
    insertContact(*db, k, "00001", "00000", 1, true, "张家", "ZJ");
    insertContact(*db, k, "0000100001", "00001", 1, false, "张三", "ZS", "顺达公司");
    insertContact(*db, k, "0000100002", "00001", 2, false, "李四", "LS", "快捷物流");
    insertContact(*db, k, "0000100003", "00001", 3, false, "张小明", "ZXM");
    insertContact(*db, k, "0000100004", "00001", 4, false, "Lily", "LILY");
    insertContact(*db, k, "0000100005", "00001", 5, false, "O'Neil", "ON");
    const EntryContactSearch search(*db);
    QCOMPARE(codesOf(search.find({k, field}, text)), codes);
}

void TestEntryContactSearch::keepsTheFirstRowsInListOrder_data()
{
    addEngineRows();
}

void TestEntryContactSearch::keepsTheFirstRowsInListOrder()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // Names and initials match different rows, which interleave in list order.
    insertContact(*db, ContactKind::Recipient, "00001", "00000", 1, true, "组", "Z");
    // Codes come from zero-padding i to five digits, so i = 3 gives 0000100003; odd i gets name
    // a<i> with initials X, even i gets 张<i> with initials A.
    for (int i = 1; i <= 8; ++i)
        insertContact(*db, ContactKind::Recipient, QStringLiteral("00001%1").arg(i, 5, 10, QLatin1Char('0')),
                      "00001", i, false, i % 2 ? QStringLiteral("a%1").arg(i) : QStringLiteral("张%1").arg(i),
                      i % 2 ? QStringLiteral("X") : QStringLiteral("A"));
    const EntryContactSearch search(*db);
    const QStringList all = codesOf(search.find({ContactKind::Recipient, 1}, "a"));
    // All eight come back, first 0000100001 and last 0000100008, so name matches and initials
    // matches are merged in list order, not grouped.
    QCOMPARE(all.size(), 8);
    QCOMPARE(all.first(), QString("0000100001"));
    QCOMPARE(all.last(), QString("0000100008"));
    // The third argument caps the result at the first three rows of that same order.
    QCOMPARE(codesOf(search.find({ContactKind::Recipient, 1}, "a", 3)),
             QStringList({"0000100001", "0000100002", "0000100003"}));
}

void TestEntryContactSearch::initialsAreLettersOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("initials");
    // looksLikeInitials is true only for text that is not empty and made of letters alone, in
    // either case.
    QTest::newRow("lower") << "zs" << true;
    QTest::newRow("upper") << "ZS" << true;
    QTest::newRow("digit") << "z1" << false;
    QTest::newRow("chinese") << "张" << false;
    QTest::newRow("blank") << "z s" << false;
    QTest::newRow("empty") << "" << false;
}

void TestEntryContactSearch::initialsAreLettersOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, initials);
    QCOMPARE(EntryContactSearch::looksLikeInitials(text), initials);
}

QTEST_GUILESS_MAIN(TestEntryContactSearch)
#include "tst_entry_contact_search.moc"
