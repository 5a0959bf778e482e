/*
 * Tests the overall offset dialog, which shows a template's left and top print offset and its
 * paper width and height in four boxes, steps the offsets with arrow buttons and stores them on
 * the chosen template. Each test runs once per engine row: init builds an admin home, gives the
 * demo template offsets of -1.3 cm and -0.6 cm, and adds a second template 中通. The tests cover the
 * step and format rule on its own, the template list with its separator, refusal of text that is
 * no number, a template deleted while the dialog is open, and opening from the template manager.
 * Modal tips are answered and recorded by a ModalDriver.
 */
#include "../admin/admin_fixture.h"
#include "engine_rows.h"
#include "modal_driver.h"
#include "shell/ui/main_window.h"
#include "waybill/demo_template.h"
#include "waybill/overall_offset.h"
#include "waybill/template_store.h"
#include "waybill/ui/offset_dialog.h"
#include "waybill/ui/template_manager_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Name of the demo template that addDemoTemplate seeds.
const QString kDemo = QStringLiteral("示例模板");

// Finds a named child and warns with its name when it is missing, so a failed lookup shows in the
// log before the null pointer is used.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

// Texts of the four boxes in order: left offset, top offset, paper width, paper height, as the
// values set in init show.
QStringList boxes(QWidget* dialog)
{
    QStringList texts;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        texts << child<QLineEdit>(dialog, QString::fromLatin1(name))->text();
    return texts;
}

// Clicks a named button the given number of times, once per step.
void click(QWidget* dialog, const QString& name, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(child<QAbstractButton>(dialog, name), Qt::LeftButton);
}

} // namespace

class TestOffsetDialog : public QObject
{
    Q_OBJECT

private slots:
    // step adds delta to the number in text and formats the sum with two decimals; text that is no
    // number gives no value, read here as an empty string.
    void stepAndFormatRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QString>("expected");
        QTest::newRow("right") << "-1.30" << 0.1 << "-1.20";
        QTest::newRow("left") << "-1.30" << -0.1 << "-1.40";
        // -0.10 plus 0.1 gives 0.00, not -0.00.
        QTest::newRow("through zero") << "-0.10" << 0.1 << "0.00";
        QTest::newRow("unformatted") << "2" << 0.1 << "2.10";
        // Blanks around the number are ignored.
        QTest::newRow("blanks") << " 1.5 " << -0.1 << "1.40";
        QTest::newRow("not a number") << "abc" << 0.1 << "";
        QTest::newRow("empty") << "" << 0.1 << "";
        // A comma is not taken as a decimal point.
        QTest::newRow("comma") << "1,5" << 0.1 << "";
    }

    void stepAndFormatRules()
    {
        QFETCH(QString, text);
        QFETCH(double, delta);
        QFETCH(QString, expected);
        QCOMPARE(OverallOffset::step(text, delta).value_or(QString()), expected);
    }

    // Global data: every test below runs once per engine row, fetched with QFETCH_GLOBAL in init.
    void initTestCase_data() { addEngineRows(); }

    void init()
    {
        QFETCH_GLOBAL(int, engine);
        m_home = std::make_unique<AdminHome>(Engine(engine));
        m_context = m_home->context();
        addDemoTemplate(main()); // the program seeds it into every new database
        // With the offset a template made from a scanned form starts with (the demo's own is 0/0).
        TemplateStore(main()).savePageSettings(kDemo, Length::cm(-1.3), Length::cm(-0.6), Length::cm(22.0),
                                               Length::cm(12.7), WaybillTemplate::FeedDirection::Across);
        // A second template with other values shows which template a save changes.
        WaybillTemplate other;
        other.name = QStringLiteral("中通");
        other.offsetLeft = Length::cm(0.25);
        other.offsetTop = Length::cm(1.5);
        other.paperWidth = Length::cm(23.0);
        other.paperHeight = Length::cm(12.0);
        TemplateStore(main()).insert(other);
    }

    // The context is released before the home it was made from.
    void cleanup()
    {
        m_context.reset();
        m_home.reset();
    }

    // Three clicks right and one down from -1.30, -0.60 give -1.00, -0.50, and saving stores them.
    void arrowsStepAndSaveStores()
    {
        // An empty name selects the first template in the list.
        OffsetDialog dialog(*m_context, QString(), nullptr);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("Fztpy"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("整体偏移"));
        auto* list = child<QListWidget>(&dialog, QStringLiteral("ListBox1"));
        // The demo template, the separator, then 中通.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), TemplateStore::kChoiceSeparator);
        QCOMPARE(list->currentItem()->text(), kDemo); // the first entry without an entry window
        QCOMPARE(boxes(&dialog), (QStringList{"-1.30", "-0.60", "22.00", "12.70"}));
        QVERIFY(child<QRadioButton>(&dialog, QStringLiteral("Radio1"))->isChecked());
        QVERIFY(!child<QRadioButton>(&dialog, QStringLiteral("Radio2"))->isEnabled());
        QVERIFY(child<QLabel>(&dialog, QStringLiteral("Image1"))->isVisible());
        QVERIFY(!child<QLabel>(&dialog, QStringLiteral("Image2"))->isVisible());
        QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("QD"))->text(), QStringLiteral("确 定(O)"));
        QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("TC"))->text(), QStringLiteral("退 出(C)"));

        // SpeedButton4 steps the left box and SpeedButton3 the top box, each by +0.10.
        click(&dialog, QStringLiteral("SpeedButton4"), 3);
        click(&dialog, QStringLiteral("SpeedButton3"));
        QCOMPARE(boxes(&dialog), (QStringList{"-1.00", "-0.50", "22.00", "12.70"}));
        // SpeedButton2 and SpeedButton1 step the opposite way; with the two clicks after them the
        // boxes end at -1.00 and -0.50 again.
        click(&dialog, QStringLiteral("SpeedButton2"));
        click(&dialog, QStringLiteral("SpeedButton1"));
        click(&dialog, QStringLiteral("SpeedButton4"));
        click(&dialog, QStringLiteral("SpeedButton3"));
        // A width typed by hand is saved as well.
        child<QLineEdit>(&dialog, QStringLiteral("Edit3"))->setText(QStringLiteral("23.5"));

        ModalDriver driver;
        driver.confirmTip();
        click(&dialog, QStringLiteral("QD"));
        QVERIFY(driver.allAnswered());
        QCOMPARE(driver.tipTexts(), QStringList{QStringLiteral("单据整体偏移成功")});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto stored = TemplateStore(main()).readByName(kDemo);
        // Offsets and paper size come back as stepped and typed, and the feed direction set in
        // init is kept.
        QVERIFY(stored->offsetLeft.fuzzyEquals(Length::cm(-1.0)));
        QVERIFY(stored->offsetTop.fuzzyEquals(Length::cm(-0.5)));
        QVERIFY(stored->paperWidth.fuzzyEquals(Length::cm(23.5)));
        QVERIFY(stored->paperHeight.fuzzyEquals(Length::cm(12.7)));
        QCOMPARE(stored->feed, WaybillTemplate::FeedDirection::Across);
        // The other template is untouched.
        QVERIFY(TemplateStore(main())
                    .readByName(QStringLiteral("中通"))
                    ->offsetLeft.fuzzyEquals(Length::cm(0.25)));
    }

    void opensOnTheEntryWindowsTemplate()
    {
        // Given a template name, the dialog selects it and shows its values with two decimals: 1.5
        // becomes 1.50.
        OffsetDialog dialog(*m_context, QStringLiteral("中通"), nullptr);
        QCOMPARE(child<QListWidget>(&dialog, QStringLiteral("ListBox1"))->currentItem()->text(),
                 QStringLiteral("中通"));
        QCOMPARE(boxes(&dialog), (QStringList{"0.25", "1.50", "23.00", "12.00"}));
    }

    void separatorShowsZerosAndIsRefused()
    {
        OffsetDialog dialog(*m_context, QString(), nullptr);
        dialog.show();
        // Row 1 is the separator, which has no values and shows zeros.
        child<QListWidget>(&dialog, QStringLiteral("ListBox1"))->setCurrentRow(1);
        QCOMPARE(boxes(&dialog), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
        ModalDriver driver;
        driver.confirmTip();
        click(&dialog, QStringLiteral("QD"));
        // Saving on the separator is refused with an asterisk tip, and the dialog stays open.
        QCOMPARE(driver.tipTexts(), QStringList{QStringLiteral("【快递单样式】不能为----------")});
        QCOMPARE(driver.tipKinds(), QStringList{QStringLiteral("Asterisk")});
        QVERIFY(dialog.isVisible());
    }

    void textThatIsNotANumberIsRefusedAndSavesNothing()
    {
        OffsetDialog dialog(*m_context, QString(), nullptr);
        dialog.show();
        auto* left = child<QLineEdit>(&dialog, QStringLiteral("Edit1"));
        // "1..2" is no number, while the top box holds a valid -0.20.
        left->setText(QStringLiteral("1..2"));
        child<QLineEdit>(&dialog, QStringLiteral("Edit2"))->setText(QStringLiteral("-0.20"));
        ModalDriver driver;
        driver.confirmTip().confirmTip();
        // An arrow on a box holding no number shows the tip and leaves the text as it is.
        click(&dialog, QStringLiteral("SpeedButton4"));
        QCOMPARE(left->text(), QStringLiteral("1..2"));
        // Saving gives the same tip; the dialog stays open and the valid top value is not stored.
        click(&dialog, QStringLiteral("QD"));
        QVERIFY(driver.allAnswered());
        QCOMPARE(driver.tipTexts(), (QStringList{QStringLiteral("【打印时整体右移】只能为数字"),
                                                 QStringLiteral("【打印时整体右移】只能为数字")}));
        QVERIFY(dialog.isVisible());
        QVERIFY(TemplateStore(main()).readByName(kDemo)->offsetTop.fuzzyEquals(Length::cm(-0.6)));
    }

    void boxesTakeOnlyNumberKeys()
    {
        OffsetDialog dialog(*m_context, QString(), nullptr);
        dialog.show();
        auto* width = child<QLineEdit>(&dialog, QStringLiteral("Edit3"));
        width->clear();
        // Letters and the comma are dropped; digits, the point and the minus sign are taken even
        // where they make no number, so the check at save time is still needed.
        QTest::keyClicks(width, QStringLiteral("a2x3.5-,"));
        QCOMPARE(width->text(), QStringLiteral("23.5-"));
    }

    void templateGoneMeansNotSaved()
    {
        OffsetDialog dialog(*m_context, QString(), nullptr);
        dialog.show();
        // The template is deleted after the dialog has loaded it.
        main().exec(QStringLiteral("DELETE FROM ReportExp WHERE FullName=?"), {kDemo});
        ModalDriver driver;
        driver.confirmTip();
        click(&dialog, QStringLiteral("QD"));
        QCOMPARE(driver.tipTexts(), QStringList{QStringLiteral("保存不成功")});
        // Unlike a refusal, a failed save closes the dialog.
        QVERIFY(!dialog.isVisible());
    }

    void reachableFromTheTemplateManager()
    {
        // The manager is parented to a main window and opens the dialog modally from
        // SpeedButton12.
        MainWindow frame(*m_context);
        auto* manager = new TemplateManagerWindow(*m_context, &frame);
        manager->show();
        auto* button = child<QToolButton>(manager, QStringLiteral("SpeedButton12"));
        QCOMPARE(button->text(), QStringLiteral("整体偏移"));
        QString shownTemplate;
        ModalDriver driver;
        // On the dialog, the selected template is recorded before it is left through TC.
        driver.answer(QStringLiteral("TC"), [&](QWidget* window) {
            shownTemplate = child<QListWidget>(window, QStringLiteral("ListBox1"))->currentItem()->text();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(driver.allAnswered());
        QCOMPARE(driver.windows(), QStringList{QStringLiteral("Fztpy")});
        // The dialog opens on the manager's current template.
        QCOMPARE(shownTemplate, manager->currentName());
        manager->close();
    }

private:
    const Database& main() const { return m_context->data()->main(); }

    std::unique_ptr<AdminHome> m_home;
    std::unique_ptr<AppContext> m_context;
};

QTEST_MAIN(TestOffsetDialog)
#include "tst_offset_dialog.moc"
