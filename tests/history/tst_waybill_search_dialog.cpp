/*
 * Tests a search dialog by filling its child widgets, found by object name, and reading the result
 * back through readConditions into a HistoryFilter. The constructor takes the list of template
 * names that fills ComboBox1. Six line edits give text conditions and the SpeedButton beside some
 * of them switches their match mode. Edit7 and Edit8 hold a date range that the calendars can
 * fill. The QC button resets every input.
 */
#include "history/ui/waybill_search_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace parvel;

class TestWaybillSearchDialog : public QObject
{
    Q_OBJECT

private slots:
    void conditionsInTableOrder();
    void calendarFillsItsBox();
    void clearEmptiesEverything();
};

void TestWaybillSearchDialog::conditionsInTableOrder()
{
    WaybillSearchDialog dialog({"EMS", "顺丰"});
    QCOMPARE(dialog.objectName(), QString("Fkdcz"));
    // Edit1 to Edit6 map to these fields in this order, so the condition list is checked against
    // it index by index.
    const QStringList fields{"DW1", "ZY1", "DW2", "ZY2", "DW10", "QT4"};
    for (int n = 1; n <= 6; ++n) {
        // The values are padded with spaces, and the checks below expect them trimmed.
        dialog.findChild<QLineEdit*>(QString("Edit%1").arg(n))->setText(QString(" 值%1 ").arg(n));
        // Only the even-numbered boxes get their button clicked, so conditions at odd indices (n =
        // 2, 4, 6) must come out as Equals and the rest as Contains.
        if (n % 2 == 0)
            dialog.findChild<QToolButton*>(QString("SpeedButton%1").arg(n))->click();
    }
    // With the templates EMS and 顺丰, index 2 is expected to give 顺丰, so one entry comes before the
    // template names.
    dialog.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(2);
    // Index 1 of ComboBox2 is expected to give SignState::Unsigned.
    dialog.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(1);
    HistoryFilter filter;
    QVERIFY(dialog.readConditions(&filter));
    QCOMPARE(filter.texts.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(filter.texts.at(i).field, fields.at(i));
        QCOMPARE(filter.texts.at(i).text, QString("值%1").arg(i + 1));
        QCOMPARE(filter.texts.at(i).match,
                 i % 2 ? HistoryFilter::Match::Equals : HistoryFilter::Match::Contains);
    }
    QCOMPARE(filter.templateName, QString("顺丰"));
    QCOMPARE(filter.sign, HistoryFilter::SignState::Unsigned);
    QVERIFY(!filter.hasDateRange());
}

void TestWaybillSearchDialog::calendarFillsItsBox()
{
    WaybillSearchDialog dialog({});
    auto* calendar = dialog.findChild<QCalendarWidget*>("DateTimePicker2Calendar");
    QVERIFY(calendar);
    // Emitting clicked stands in for a user click. The date must land in Edit8 as yyyy-MM-dd and
    // leave Edit7 alone.
    emit calendar->clicked(QDate(2016, 5, 7));
    QCOMPARE(dialog.findChild<QLineEdit*>("Edit8")->text(), QString("2016-05-07"));
    QCOMPARE(dialog.findChild<QLineEdit*>("Edit7")->text(), QString());
    dialog.findChild<QLineEdit*>("Edit7")->setText("2016-05-04");
    HistoryFilter filter;
    QVERIFY(dialog.readConditions(&filter));
    QCOMPARE(filter.from, QDate(2016, 5, 4));
    QCOMPARE(filter.to, QDate(2016, 5, 7));
}

void TestWaybillSearchDialog::clearEmptiesEverything()
{
    WaybillSearchDialog dialog({"EMS"});
    dialog.findChild<QLineEdit*>("Edit1")->setText("张");
    dialog.findChild<QLineEdit*>("Edit7")->setText("2016-05-04");
    dialog.findChild<QLineEdit*>("Edit8")->setText("2016-05-07");
    dialog.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
    dialog.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(2);
    // Every widget set above must go back to its empty or Any state after the click.
    dialog.findChild<QPushButton*>("QC")->click();
    HistoryFilter filter;
    QVERIFY(dialog.readConditions(&filter));
    QVERIFY(filter.texts.isEmpty());
    QVERIFY(filter.templateName.isEmpty());
    QVERIFY(!filter.hasDateRange());
    QCOMPARE(filter.sign, HistoryFilter::SignState::Any);
}

QTEST_MAIN(TestWaybillSearchDialog)
#include "tst_waybill_search_dialog.moc"
