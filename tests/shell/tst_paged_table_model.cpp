#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/page_rows.h"
#include "shell/ui/paged_table_model.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/screen_scale.h"

#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace parvel;

namespace {

// A listing of the numbers 1..`stored` read ten at a time, counted as `counted` rows (another
// desk may have changed the table in between). Its reads go through seek(), as a database
// listing ordered by the number would answer them; every read is logged.
class NumberModel : public PagedTableModel
{
public:
    NumberModel(int counted, int stored, int cacheLimit = kDefaultCacheLimit, bool lengthKnown = true)
        : m_stored(stored)
    {
        setShowsEmptyRow(true);
        setPageRows(10);
        setCacheLimit(cacheLimit);
        startListing(counted, lengthKnown);
    }

    QList<PageSeek> reads;

    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int r = index.row();
        if (role != Qt::DisplayRole || !const_cast<NumberModel*>(this)->ensureLoaded(r))
            return {};
        return m_rows.at(r / pageRows(), r % pageRows())->value * (index.column() + 1);
    }
    bool holds(int row) const { return m_rows.at(row / pageRows(), row % pageRows()) != nullptr; }

protected:
    int readRows(int page, const PageSeek& seek, int keep) override
    {
        reads << seek;
        return m_rows.store(page, answer(seek), seek, keep);
    }
    QVariantList rowKey(int page, int index) const override { return {m_rows.at(page, index)->value}; }
    void dropPage(int page) override { m_rows.drop(page); }
    void clearRows() override { m_rows.clear(); }

private:
    struct Row
    {
        int value = 0;
    };
    // The numbers after/before the key (or from the start/end), passing over `skip` of them.
    QList<Row> answer(const PageSeek& s) const
    {
        QList<Row> rows;
        const int step = s.descending() ? -1 : 1;
        int value = s.from == PageSeek::From::Start   ? 1
                    : s.from == PageSeek::From::End   ? m_stored
                    : s.from == PageSeek::From::After ? s.key.value(0).toInt() + 1
                                                      : s.key.value(0).toInt() - 1;
        for (value += step * s.skip; value >= 1 && value <= m_stored && rows.size() < s.limit; value += step)
            rows << Row{value};
        return rows;
    }

    int m_stored;
    PageRows<Row> m_rows;
};

// Shows the model in a grid on the first row and presses Ctrl+End.
void pressCtrlEnd(QTableView& view, QAbstractItemModel& model)
{
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
}

// Shows the options a delegate paints a cell with.
class BandProbe : public RowBandDelegate
{
public:
    using RowBandDelegate::RowBandDelegate;
    QStyleOptionViewItem optionFor(const QModelIndex& index, bool selected) const
    {
        QStyleOptionViewItem option;
        if (selected)
            option.state |= QStyle::State_Selected;
        initStyleOption(&option, index);
        return option;
    }
};

} // namespace

class TestPagedTableModel : public QObject
{
    Q_OBJECT

private slots:
    void countedFirstAndReadAsShown();
    void ctrlEndReachesTheLastRow();
    void readsFromTheNearestEdge_data();
    void readsFromTheNearestEdge();
    void jumpsInAViewReadOnlyThePagesShown();
    void holdsAtMostTheCacheLimit();
    void lengthFollowsTheRowsThatCame_data();
    void lengthFollowsTheRowsThatCame();
    void emptyListingShowsOneEmptyRow();
    void provisionalLengthIsNeverReadFromTheEnd();
    void rowBands();
    void buttonPanelKeepsRightButtonsAtTheRight();
};

void TestPagedTableModel::countedFirstAndReadAsShown()
{
    NumberModel model(95, 95);
    QCOMPARE(model.rowCount(), 95);
    QCOMPARE(model.pagesRead(), 0);
    QCOMPARE(model.index(3, 1).data().toInt(), 8);
    QCOMPARE(model.pagesRead(), 1);
    QCOMPARE(model.index(41, 0).data().toInt(), 42);
    // Only the page shown: the pages before it are not read.
    QCOMPARE(model.pagesRead(), 2);
    QVERIFY(!model.ensureLoaded(95));
}

void TestPagedTableModel::ctrlEndReachesTheLastRow()
{
    NumberModel model(250, 250);
    QTableView view;
    pressCtrlEnd(view, model);
    QCOMPARE(view.currentIndex().row(), 249);
    QCOMPARE(model.index(view.currentIndex().row(), 0).data().toInt(), 250);
}

void TestPagedTableModel::readsFromTheNearestEdge_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("skip");
    using F = PageSeek::From;
    QTest::newRow("first page") << QList<int>{0} << int(F::Start) << 0;
    QTest::newRow("last row") << QList<int>{999} << int(F::End) << 0;
    QTest::newRow("page before the last") << QList<int>{999, 989} << int(F::Before) << 0;
    QTest::newRow("next page") << QList<int>{5, 12} << int(F::After) << 0;
    QTest::newRow("middle, start known") << QList<int>{0, 500} << int(F::After) << 490;
    QTest::newRow("middle, end known") << QList<int>{999, 500} << int(F::Before) << 480;
    QTest::newRow("near the end") << QList<int>{0, 900} << int(F::End) << 90;
    QTest::newRow("between two pages read") << QList<int>{0, 999, 500, 700, 600} << int(F::After) << 90;
}

// A page is read from the start, the end or the nearest page read before, whichever passes over
// the fewest rows, and its rows are the right ones.
void TestPagedTableModel::readsFromTheNearestEdge()
{
    QFETCH(QList<int>, rows);
    NumberModel model(1000, 1000);
    for (int row : rows)
        QCOMPARE(model.index(row, 0).data().toInt(), row + 1);
    QCOMPARE(model.pagesRead(), rows.size());
    QTEST(int(model.reads.constLast().from), "from");
    QTEST(model.reads.constLast().skip, "skip");
}

// Ctrl+End and dragging the scroll bar to the middle of 10 000 rows read the pages shown, each
// by key next to a page read or from the end, never the pages in between.
void TestPagedTableModel::jumpsInAViewReadOnlyThePagesShown()
{
    NumberModel model(10000, 10000);
    QTableView view;
    pressCtrlEnd(view, model);
    QCOMPARE(model.reads.size(), 1);
    QCOMPARE(int(model.reads.constFirst().from), int(PageSeek::From::Start)); // the first rows shown
    view.viewport()->repaint();
    QCOMPARE(view.currentIndex().row(), 9999);
    QCOMPARE(model.index(9999, 0).data().toInt(), 10000);
    QVERIFY(model.pagesRead() >= 2 && model.pagesRead() <= 3);
    QCOMPARE(int(model.reads.at(1).from), int(PageSeek::From::End));
    for (const PageSeek& read : model.reads)
        QCOMPARE(read.skip, 0);

    const int before = model.pagesRead();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.viewport()->repaint();
    const int top = view.rowAt(0);
    QVERIFY(top > 4000 && top < 6000);
    QCOMPARE(model.index(top, 0).data().toInt(), top + 1);
    QVERIFY(model.pagesRead() - before >= 1);
    QVERIFY(model.pagesRead() - before <= 2);
}

// Scrolling the whole listing keeps at most the cache limit of pages; the rows of a dropped page
// are read again when asked for, and are the same.
void TestPagedTableModel::holdsAtMostTheCacheLimit()
{
    NumberModel model(10000, 10000, 20);
    int most = 0;
    for (int row = 0; row < 10000; ++row) {
        QCOMPARE(model.index(row, 1).data().toInt(), 2 * (row + 1));
        most = qMax(most, model.cachedPageCount());
    }
    QCOMPARE(most, 20);
    QCOMPARE(model.pagesRead(), 1000);
    QVERIFY(!model.holds(0));
    QVERIFY(model.holds(9999));
    for (int row = 9999; row >= 0; row -= 7)
        QCOMPARE(model.index(row, 0).data().toInt(), row + 1);
    QCOMPARE(model.pagesRead(), 1000 + 980);
    QCOMPARE(model.cachedPageCount(), 20);
    QVERIFY(model.holds(0));
}

void TestPagedTableModel::lengthFollowsTheRowsThatCame_data()
{
    QTest::addColumn<int>("counted");
    QTest::addColumn<int>("stored");
    QTest::newRow("rows deleted since the count") << 40 << 23;
    QTest::newRow("rows added since the count") << 20 << 26;
}

void TestPagedTableModel::lengthFollowsTheRowsThatCame()
{
    QFETCH(int, counted);
    QFETCH(int, stored);
    NumberModel model(counted, stored);
    QCOMPARE(model.rowCount(), counted);
    model.fetchAll();
    QCOMPARE(model.rowCount(), stored);
    QCOMPARE(model.index(stored - 1, 0).data().toInt(), stored);
}

// A count that stopped early: the rows past it exist, so the last rows counted are not the
// listing's last rows and must not be read from its end.
void TestPagedTableModel::provisionalLengthIsNeverReadFromTheEnd()
{
    NumberModel model(30, 95, NumberModel::kDefaultCacheLimit, false);
    QVERIFY(!model.isLengthKnown());
    QCOMPARE(model.rowCount(), 30);
    QCOMPARE(model.index(29, 0).data().toInt(), 30);
    QCOMPARE(model.index(25, 0).data().toInt(), 26);
    for (const PageSeek& read : model.reads)
        QVERIFY(read.from != PageSeek::From::End);
    // The forward read of the last counted page found a row more: the listing grows.
    QTRY_COMPARE(model.rowCount(), 31);
    QCOMPARE(model.index(30, 0).data().toInt(), 31);

    model.setKnownLength(95);
    QVERIFY(model.isLengthKnown());
    QCOMPARE(model.rowCount(), 95);
    QCOMPARE(model.index(94, 0).data().toInt(), 95);
    QCOMPARE(model.reads.constLast().from, PageSeek::From::End);
}

void TestPagedTableModel::emptyListingShowsOneEmptyRow()
{
    NumberModel model(0, 0);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.index(0, 0).data().isValid());
    model.fetchAll();
    QCOMPARE(model.rowCount(), 1);
}

void TestPagedTableModel::rowBands()
{
    NumberModel model(5, 5);
    BandProbe delegate(nullptr, {1});
    const QBrush band = RowBandDelegate::rowBand(0);
    QVERIFY(band.style() != Qt::NoBrush);
    QCOMPARE(delegate.optionFor(model.index(0, 0), false).backgroundBrush, band);
    QCOMPARE(delegate.optionFor(model.index(1, 0), false).backgroundBrush.style(), Qt::NoBrush);
    QCOMPARE(delegate.optionFor(model.index(2, 0), false).backgroundBrush, band);
    // A selected check-box cell keeps black text on the highlight-text colour.
    const QStyleOptionViewItem checked = delegate.optionFor(model.index(1, 1), true);
    QCOMPARE(checked.palette.color(QPalette::HighlightedText), QColor(Qt::black));
    QCOMPARE(checked.backgroundBrush.color(), checked.palette.color(QPalette::Highlight));
}

void TestPagedTableModel::buttonPanelKeepsRightButtonsAtTheRight()
{
    ButtonPanel panel;
    HoverButton* first = panel.addButton("QD", "确定(D)");
    HoverButton* second = panel.addButton("TC", "退出(Q)");
    panel.placeAtRight({first, second});
    panel.show();
    for (int width : {400, 640}) {
        panel.resize(width, panel.height());
        QCOMPARE(first->pos(), QPoint(width - scaleToScreen(ButtonPanel::kRightButtonsInset), 10));
        QCOMPARE(second->pos(), QPoint(first->x() + first->width() + 1, 10));
    }
}

QTEST_MAIN(TestPagedTableModel)
#include "tst_paged_table_model.moc"
