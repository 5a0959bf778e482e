#include "history/history_listing.h"
#include "history/ui/history_list_model.h"
#include "history_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestHistoryListModel : public QObject
{
    Q_OBJECT

private slots:
    void failedReadIsSaidOnceAndNotRetried();
};

// The database goes away under a listed grid: the first failed page read is said once, and the
// repaints that follow do not ask the database again; the next listing the user asks for does.
void TestHistoryListModel::failedReadIsSaidOnceAndNotRetried()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch);
    for (int serial = 1; serial <= 3; ++serial)
        addWaybill(*db, {serial, QStringLiteral("收件人%1").arg(serial)});
    auto listing = std::make_shared<HistoryListing>(*db, HistoryFilter{});
    const HistoryListing::Opening opening = listing->open();
    QCOMPARE(opening.counted, 3);

    HistoryListModel model;
    QSignalSpy failures(&model, &HistoryListModel::readFailed);
    db->close();
    model.load(listing, opening.counted, opening.complete);
    for (int repaint = 0; repaint < 5; ++repaint)
        QCOMPARE(model.serial(1), 0);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.first().first().toString(), QString("读取历史单据不成功：数据库出错"));

    // The database is back, but the grid waits for the user.
    QVERIFY(db->open());
    QCOMPARE(model.serial(1), 0);
    QCOMPARE(failures.count(), 1);
    model.load(listing, opening.counted, opening.complete);
    QCOMPARE(model.serial(1), 2);
}

QTEST_MAIN(TestHistoryListModel)
#include "tst_history_list_model.moc"
