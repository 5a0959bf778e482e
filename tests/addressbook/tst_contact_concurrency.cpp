/*
 * Concurrency tests for saving contacts from two desks, each a thread with its own connection from
 * the scratch database. The two rows-driven tests run once per engine through addEngineRows. One
 * test overlaps a save with another desk's uncommitted insert, one runs two desks adding at once
 * and checks for distinct, gapless codes, and one holds SQLite's write lock to show the save fails
 * quickly with a busy message.
 */
#include "address_book_fixture.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_tree.h"
#include "engine_rows.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>
#include <atomic>
#include <future>
#include <thread>

using namespace parvel;
using namespace parvel::test;

// Two desks on one database: each thread is one desk with its own connection.
class TestContactConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void laterDeskNumbersOnAfterTheEarlierCommits_data() { addEngineRows(); }
    void laterDeskNumbersOnAfterTheEarlierCommits();
    void twoDesksAddingAtOnceGetDistinctCodes_data() { addEngineRows(); }
    void twoDesksAddingAtOnceGetDistinctCodes();
    void lockedDatabaseIsReportedBusyAtOnce();
};

// Desk A has added "00001" to the quick-save group but not committed yet when desk B saves a
// contact there: B must end with "00002", not fail or duplicate.
void TestContactConcurrency::laterDeskNumbersOnAfterTheEarlierCommits()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);

    // The promise makes the main thread wait until desk A has inserted, so B's save overlaps A's
    // open transaction.
    std::promise<QString> inserted;
    std::future<QString> insertedCode = inserted.get_future();
    std::atomic<bool> committed{false};
    std::thread deskA([&] {
        auto connection = scratch.connect();
        ContactTree tree(*connection, ContactKind::Recipient, "00000");
        {
            Transaction transaction(*connection);
            inserted.set_value(tree.addToQuickSaveGroup(fieldsNamed("甲桌")));
            // The sleep keeps the transaction open for 400 ms while B saves, so B must see A's row
            // once it commits and number after it.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            committed = true;
            transaction.commit();
        }
    });
    QCOMPARE(insertedCode.get(), QString("00001"));

    ContactTree tree(*db, ContactKind::Recipient, "00000");
    const ContactChange saved = tree.save({{ContactAction::Add}, "00000", {}, fieldsNamed("乙桌")});
    deskA.join();
    QVERIFY(committed);
    QVERIFY2(saved.done(), qPrintable(saved.message));
    QCOMPARE(saved.code, QString("00002"));
    // Two rows in the group, but only one CaZuLog row for the two adds.
    QCOMPARE(rowCount(*db, "Btype", "FLGroup=?", {"00000"}), 2);
    QCOMPARE(rowCount(*db, "CaZuLog"), 1);
}

void TestContactConcurrency::twoDesksAddingAtOnceGetDistinctCodes()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    constexpr int kPerDesk = 15;
    // Each thread writes only its own pair of lists, so the lists are not shared across threads.
    const auto desk = [&](const QString& prefix, QStringList* codes, QStringList* failures) {
        auto connection = scratch.connect();
        ContactTree tree(*connection, ContactKind::Sender, "00000");
        for (int i = 0; i < kPerDesk; ++i) {
            const ContactChange saved =
                tree.save({{ContactAction::Add}, "00000000", {}, fieldsNamed(prefix + QString::number(i))});
            if (saved.done())
                *codes << saved.code;
            else
                *failures << saved.message;
        }
    };
    QStringList codesA, codesB, failuresA, failuresB;
    std::thread deskA(desk, QString("甲"), &codesA, &failuresA);
    std::thread deskB(desk, QString("乙"), &codesB, &failuresB);
    deskA.join();
    deskB.join();
    QVERIFY2(failuresA.isEmpty() && failuresB.isEmpty(), qPrintable((failuresA + failuresB).join(", ")));
    const QStringList all = codesA + codesB;
    // A set of 30 distinct codes means no code was handed out twice.
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * kPerDesk);
    QCOMPARE(rowCount(*db, "Ztype", "FLGroup=?", {"00000000"}), 2 * kPerDesk);
    // No gap and no reuse: the codes are the first 30 of the sequence.
    QCOMPARE(db->scalar("SELECT MAX(FLCode) FROM Ztype").toString(), QString("0000000000000030"));
    QCOMPARE(rowCount(*db, "CaZuLog"), 2 * kPerDesk);
}

// Another desk holds SQLite's write lock: the save gives up after one busy timeout (it once
// tried eight times, freezing the window for 40 s) and says why.
void TestContactConcurrency::lockedDatabaseIsReportedBusyAtOnce()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = emptyMainDatabase(scratch);
    ConnectionSettings settings = scratch.settings();
    // A one-second lock wait, so the 4000 ms bound below leaves room for one wait but not for
    // repeated retries.
    settings.lockWaitSeconds = 1;
    Database desk("busy_desk", settings);
    QVERIFY(desk.open());
    // The open transaction on the other connection holds the lock for the whole save below.
    Transaction otherDesk(*db);
    QElapsedTimer waited;
    waited.start();
    const ContactChange saved = ContactTree(desk, ContactKind::Recipient, "00000")
                                    .save({ContactEditMode{}, "00000000", {}, fieldsNamed("甲")});
    QCOMPARE(int(saved.status), int(ContactChange::Status::Failed));
    QCOMPARE(saved.message, QString("数据库正忙（其他电脑正在保存），请稍后再试"));
    QVERIFY2(waited.elapsed() < 4000, qPrintable(QString::number(waited.elapsed())));
}

QTEST_GUILESS_MAIN(TestContactConcurrency)
#include "tst_contact_concurrency.moc"
