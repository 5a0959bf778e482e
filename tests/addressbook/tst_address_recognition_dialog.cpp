/*
 * Qt tests for the address recognition dialog, run against one scratch SQLite database that
 * initTestCase seeds once. Every test uses that same database, so a row one test inserts is still
 * there for the tests after it. Each test builds a dialog directly, or through the static ask
 * together with a ModalDriver, and finds its controls by object name with the helpers below. It
 * then fills the memo, clicks a button and compares the nine line edits Edit1 to Edit9 in order.
 * The tests cover captions and layout, positional splitting, the sample, clipboard paste, smart
 * recognition backed by the place table with its candidate box, Enter handling, and the three ways
 * out: recipient, sender and quit.
 */
#include "address_book_fixture.h"
#include "addressbook/positional_address_split.h"
#include "addressbook/ui/address_recognition_dialog.h"
#include "db/seed.h"
#include "modal_driver.h"
#include "shell/ui/screen_scale.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// Lets QSignalSpy's QVariant arguments be turned back into the enum with
// value<AddressPasteTarget>() in pasteAsSenderEmitsAndCloses.
Q_DECLARE_METATYPE(parvel::AddressPasteTarget)

namespace {

// findChild returns nullptr for an unknown name, and only controlsAndCaptions checks for that
// before using the result.
QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(name);
}

QLineEdit* edit(QWidget* w, int n)
{
    return w->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
}

// Index 0 is Edit1. The tests' expectations put the unit first, then the name, province, city,
// district, address, mobile, telephone and postcode.
QStringList editTexts(QWidget* w)
{
    QStringList texts;
    for (int n = 1; n <= 9; ++n)
        texts << edit(w, n)->text();
    return texts;
}

QPlainTextEdit* memo(QWidget* w)
{
    return w->findChild<QPlainTextEdit*>("Memo1");
}

} // namespace

class TestAddressRecognitionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsAndCaptions();
    void splitKeepsWhatTheTextDoesNotReach();
    void sampleIsShownNotSplit();
    void pasteReplacesTheTextAndSplits();
    void smartRecognitionUsesThePlaceTable();
    void ambiguousPlaceOffersCandidates();
    void enterStaysInTheField();
    void pasteAsRecipientReturnsTheNineTexts();
    void pasteAsSenderEmitsAndCloses();
    void quitPastesNothing();

private:
    // Declared before m_db so that m_db, destroyed first in reverse order, closes before the
    // scratch database goes away.
    ScratchDatabase m_scratch{Engine::Sqlite};
    std::unique_ptr<Database> m_db;
};

void TestAddressRecognitionDialog::initTestCase()
{
    m_db = emptyMainDatabase(m_scratch);
    seedMainDatabase(*m_db);
}

void TestAddressRecognitionDialog::controlsAndCaptions()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    QCOMPARE(dialog.objectName(), "Fdzxb");
    QCOMPARE(dialog.windowTitle(), "地址识别");
    const QList<std::pair<const char*, const char*>> buttons{{"XPButton1", "识别以上内容"},
                                                             {"XPButton2", "粘贴并识别"},
                                                             {"XPButton3", "查看示例"},
                                                             {"SmartButton", "智能识别"},
                                                             {"XPButton4", "粘贴为收件人"},
                                                             {"XPButton5", "粘贴为发件人"},
                                                             {"TC", "退 出(C)"}};
    for (const auto& [name, caption] : buttons) {
        QVERIFY2(button(&dialog, name), name);
        QCOMPARE(button(&dialog, name)->text(), QString(caption));
    }
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* label : {"单位名称", "联系人", "省份", "市/县", "区/镇", "地址", "手机", "电话", "邮编"})
        QVERIFY2(labels.contains(label), label);
    QVERIFY(dialog.findChild<QLabel*>("Label1")->text().startsWith(
        "直接从网页复制即可,如果您复制的格式识别不了,请把内容发到邮箱:"));
    QVERIFY(memo(&dialog));
    QStringList frames;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        frames << box->title();
    QCOMPARE(frames, (QStringList{"需要识别的内容", "识别内容如下"}));
    // Geometry is only settled once the dialog is shown and exposed, so the position checks come
    // after this wait.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Recipient at the left edge, sender one pixel right of it, quit 91 pixels from the right.
    QPushButton* recipient = button(&dialog, "XPButton4");
    QPushButton* sender = button(&dialog, "XPButton5");
    QCOMPARE(recipient->x(), 0);
    QCOMPARE(sender->x(), recipient->x() + recipient->width() + 1);
    // The right-hand offset is scaled for the screen, so it is compared through scaleToScreen and
    // not as a raw 91.
    QCOMPARE(button(&dialog, "TC")->x(), recipient->parentWidget()->width() - scaleToScreen(91));
}

void TestAddressRecognitionDialog::splitKeepsWhatTheTextDoesNotReach()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    edit(&dialog, 1)->setText("自家公司");
    memo(&dialog)->setPlainText("A，B，C，P Q R S T ，Z");
    button(&dialog, "XPButton1")->click();
    // Traced: field 1 goes to Edit2, 2 to Edit7, 3 to Edit8, 5 to Edit9. Field 4 is split on
    // spaces into Edit3 to Edit5, and its rest, "S T " with the trailing space, goes to Edit6.
    // Edit1 is never reached and keeps its text.
    QCOMPARE(editTexts(&dialog), (QStringList{"自家公司", "A", "P", "Q", "R", "S T ", "B", "C", "Z"}));
    // Two commas: the telephone and the district stay, the address is split again from 省份.
    memo(&dialog)->setPlainText("D，E，F");
    button(&dialog, "XPButton1")->click();
    QCOMPARE(editTexts(&dialog), (QStringList{"自家公司", "D", "P", "Q", "R", "P", "E", "C", "F"}));
}

void TestAddressRecognitionDialog::sampleIsShownNotSplit()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    button(&dialog, "XPButton3")->click();
    QCOMPARE(memo(&dialog)->toPlainText(), positionalSampleText());
    // The sample only fills the memo, and nothing is split until XPButton1 is clicked.
    QCOMPARE(editTexts(&dialog), QStringList(9, QString()));
    button(&dialog, "XPButton1")->click();
    QCOMPARE(edit(&dialog, 3)->text(), "浙江省");
    // Only the postcode's length is pinned, not its digits.
    QCOMPARE(edit(&dialog, 9)->text().size(), 6);
}

void TestAddressRecognitionDialog::pasteReplacesTheTextAndSplits()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    // The dialog is shown because the focus check below needs a real window.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    memo(&dialog)->setPlainText("旧的内容");
    QApplication::clipboard()->setText("王五，13500001111，，广东省 深圳市 南山区 科技园1号，518000");
    button(&dialog, "XPButton2")->click();
    QCOMPARE(memo(&dialog)->toPlainText(), QApplication::clipboard()->text());
    // The empty third field clears Edit8, and Edit1 is empty because the dialog's edits start
    // blank.
    QCOMPARE(editTexts(&dialog), (QStringList{"", "王五", "广东省", "深圳市", "南山区", "科技园1号",
                                              "13500001111", "", "518000"}));
    // QTRY because focus arrives through the event loop after the click.
    QTRY_VERIFY(memo(&dialog)->hasFocus());
    // An empty clipboard pastes nothing: the text stays and is split again.
    QApplication::clipboard()->clear();
    // Edit2 is changed so the next check proves that the re-split overwrote it.
    edit(&dialog, 2)->setText("改过");
    button(&dialog, "XPButton2")->click();
    QCOMPARE(memo(&dialog)->toPlainText(), "王五，13500001111，，广东省 深圳市 南山区 科技园1号，518000");
    QCOMPARE(edit(&dialog, 2)->text(), "王五");
}

void TestAddressRecognitionDialog::smartRecognitionUsesThePlaceTable()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    memo(&dialog)->setPlainText(
        "收货人: 周芳\n手机号码: 137 1111 2222\n所在地区: 广东省广州市天河区\n详细地址: 天河北路233号");
    button(&dialog, "SmartButton")->click();
    // Traced: the labelled lines fill name, region and address, and the spaces in "137 1111 2222"
    // are removed for the mobile field.
    QCOMPARE(editTexts(&dialog),
             (QStringList{"", "周芳", "广东省", "广州市", "天河区", "天河北路233号", "13711112222", "", ""}));
    // The candidate box stays hidden when the region is unambiguous.
    QVERIFY(dialog.findChild<QComboBox*>("RegionCandidates")->isHidden());
    // A place added to this desk's table is found: the table is read, not a list of our own.
    m_db->exec("INSERT INTO DisTrict(fProvince,fCity,fTown) VALUES(?,?,?)", {"广东省", "广州市", "知识城"});
    // A new dialog is built after the insert, so the lookup sees the added row whether or not the
    // table is read at construction. The row stays in m_db for the later tests.
    AddressRecognitionDialog fresh(m_db.get(), nullptr);
    memo(&fresh)->setPlainText("知识城九龙大道1号 李四 13800001111");
    button(&fresh, "SmartButton")->click();
    QCOMPARE(editTexts(&fresh),
             (QStringList{"", "李四", "广东省", "广州市", "知识城", "九龙大道1号", "13800001111", "", ""}));
}

void TestAddressRecognitionDialog::ambiguousPlaceOffersCandidates()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    dialog.show();
    memo(&dialog)->setPlainText("鼓楼区中山路1号 梁静 13212345679");
    button(&dialog, "SmartButton")->click();
    // 鼓楼区 matches more than one row, so only the district is filled and province and city stay
    // empty.
    QCOMPARE(edit(&dialog, 3)->text(), QString());
    QCOMPARE(edit(&dialog, 4)->text(), QString());
    QCOMPARE(edit(&dialog, 5)->text(), "鼓楼区");
    auto* candidates = dialog.findChild<QComboBox*>("RegionCandidates");
    QVERIFY(candidates->isVisible());
    const int nanjing = candidates->findText("江苏省 南京市 鼓楼区");
    QVERIFY(nanjing >= 0);
    QVERIFY(candidates->findText("福建省 福州市 鼓楼区") >= 0);
    candidates->setCurrentIndex(nanjing);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // test emits it itself to reach the dialog's handler.
    emit candidates->activated(nanjing);
    // mid(2, 3) is Edit3 to Edit5.
    QCOMPARE(editTexts(&dialog).mid(2, 3), (QStringList{"江苏省", "南京市", "鼓楼区"}));
    // A later clear recognition hides the choice again.
    memo(&dialog)->setPlainText("南京市鼓楼区中山路1号 梁静 13212345679");
    button(&dialog, "SmartButton")->click();
    QVERIFY(candidates->isHidden());
}

void TestAddressRecognitionDialog::enterStaysInTheField()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    edit(&dialog, 2)->setFocus();
    QTRY_VERIFY(edit(&dialog, 2)->hasFocus());
    // In a QDialog, Return normally presses the default button, so the test checks that focus
    // stays and the dialog stays open.
    QTest::keyClick(edit(&dialog, 2), Qt::Key_Return);
    QVERIFY(edit(&dialog, 2)->hasFocus());
    QVERIFY(dialog.isVisible());
}

void TestAddressRecognitionDialog::pasteAsRecipientReturnsTheNineTexts()
{
    ModalDriver driver;
    // The callback is keyed by XPButton4, and the result comes back with the Recipient target.
    driver.answer("XPButton4", [](QWidget* dialog) {
        QCOMPARE(dialog->objectName(), "Fdzxb");
        memo(dialog)->setPlainText("A，B，C，P Q R S，Z");
        button(dialog, "XPButton1")->click();
        // Edit1 is set after the split, and the returned texts contain it, so they are read when
        // the paste happens.
        edit(dialog, 1)->setText("改过的单位");
    });
    const std::optional<AddressPaste> paste = AddressRecognitionDialog::ask(m_db.get(), nullptr);
    QVERIFY(driver.allAnswered());
    QVERIFY(paste);
    QCOMPARE(paste->target, AddressPasteTarget::Recipient);
    // "S" and not "S T ", because this input's fourth field is "P Q R S".
    QCOMPARE(paste->texts, (QStringList{"改过的单位", "A", "P", "Q", "R", "S", "B", "C", "Z"}));
}

void TestAddressRecognitionDialog::pasteAsSenderEmitsAndCloses()
{
    AddressRecognitionDialog dialog(m_db.get(), nullptr);
    QSignalSpy spy(&dialog, &AddressRecognitionDialog::pasteRequested);
    dialog.show();
    memo(&dialog)->setPlainText("A，B，C，P Q R S，Z");
    button(&dialog, "XPButton1")->click();
    button(&dialog, "XPButton5")->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).value<AddressPasteTarget>(), AddressPasteTarget::Sender);
    // Edit1 is empty here because nothing set it.
    QCOMPARE(spy.first().at(1).toStringList(), (QStringList{"", "A", "P", "Q", "R", "S", "B", "C", "Z"}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // After closing, the dialog also keeps the result in paste().
    QCOMPARE(dialog.paste()->target, AddressPasteTarget::Sender);
}

void TestAddressRecognitionDialog::quitPastesNothing()
{
    ModalDriver driver;
    driver.answer("TC", [](QWidget* dialog) {
        memo(dialog)->setPlainText("A，B，C，P Q R S，Z");
        button(dialog, "XPButton1")->click();
    });
    // Quitting returns no paste even after a successful split.
    QVERIFY(!AddressRecognitionDialog::ask(m_db.get(), nullptr));
    QVERIFY(driver.allAnswered());
}

QTEST_MAIN(TestAddressRecognitionDialog)
#include "tst_address_recognition_dialog.moc"
