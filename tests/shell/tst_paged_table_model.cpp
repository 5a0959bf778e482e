#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/paged_table_model.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/screen_scale.h"

#include <QTableView>
#include <QtTest>

using namespace parvel;

namespace {

// A listing of `stored` numbers read ten at a time, counted as `counted` rows (another desk may
// have changed the table in between).
class NumberModel : public PagedTableModel
{
public:
    NumberModel(int counted, int stored) : m_stored(stored)
    {
        setShowsEmptyRow(true);
        startListing(counted);
    }

    int pagesRead = 0;

    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !const_cast<NumberModel*>(this)->ensureLoaded(index.row()))
            return {};
        return m_rows.at(index.row()) * (index.column() + 1);
    }

protected:
    int loadedRowCount() const override { return int(m_rows.size()); }
    bool readNextPage() override
    {
        const int first = int(m_rows.size());
        for (int i = first; i < qMin(first + 10, m_stored); ++i)
            m_rows << i + 1;
        ++pagesRead;
        return m_rows.size() > first;
    }
    void clearRows() override { m_rows.clear(); }

private:
    int m_stored;
    QList<int> m_rows;
};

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
    void lengthFollowsTheRowsThatCame_data();
    void lengthFollowsTheRowsThatCame();
    void emptyListingShowsOneEmptyRow();
    void rowBands();
    void buttonPanelKeepsRightButtonsAtTheRight();
};

void TestPagedTableModel::countedFirstAndReadAsShown()
{
    NumberModel model(95, 95);
    QCOMPARE(model.rowCount(), 95);
    QCOMPARE(model.pagesRead, 0);
    QCOMPARE(model.index(3, 1).data().toInt(), 8);
    QCOMPARE(model.pagesRead, 1);
    QCOMPARE(model.index(41, 0).data().toInt(), 42);
    QCOMPARE(model.pagesRead, 5);
    QVERIFY(!model.ensureLoaded(95));
}

void TestPagedTableModel::ctrlEndReachesTheLastRow()
{
    NumberModel model(250, 250);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.currentIndex().row(), 249);
    QCOMPARE(model.index(view.currentIndex().row(), 0).data().toInt(), 250);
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
