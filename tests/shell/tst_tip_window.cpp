/*
 * Checks the tip message box: breakTipText splits a message into lines of about 40 GBK bytes
 * joined by CRLF, and TipWindow shows it with an icon and buttons chosen by the tip kind. Each
 * case gives a ModalDriver the button to answer with and, optionally, a check to run on the open
 * window, then reads back the kinds and texts the driver recorded. The cases cover which labels
 * and buttons show for each kind, what showTip returns for each answer, that a long message fits
 * above the button panel, and where the buttons stand.
 */
#include "common/gbk.h"
#include "modal_driver.h"
#include "shell/tip_text.h"
#include "shell/ui/tip_window.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestTipWindow : public QObject
{
    Q_OBJECT

private slots:
    void breakTipText_data();
    void breakTipText();
    void kinds_data();
    void kinds();
    void showTipKinds_data();
    void showTipKinds();
    void answers_data();
    void answers();
    void longMessageIsNotClipped();
    void buttonsFollowTheKind_data();
    void buttonsFollowTheKind();
};

namespace {

// Splits a broken text at its CRLF pairs and gives the GBK byte length of each line, so the
// expectations can be written in bytes.
QList<int> lineBytes(const QString& broken)
{
    QList<int> bytes;
    for (const QString& line : broken.split(QStringLiteral("\r\n")))
        bytes << gbk::byteLength(line);
    return bytes;
}

} // namespace

// A line takes characters until it reaches 40 bytes; a character that starts at byte 40 or earlier
// stays whole on that line, so a line may end at 41.
void TestTipWindow::breakTipText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("short") << "保存成功" << QList<int>{8};
    QTest::newRow("exactly 40") << QString(20, QChar(0x5FEB)) << QList<int>{40};
    QTest::newRow("130 bytes of chinese") << QString(65, QChar(0x5FEB)) << QList<int>{40, 40, 40, 10};
    // The leading a makes the n-th Chinese character start at byte 2n; the 20th starts at byte 40,
    // so the first line holds a and 20 characters, 41 bytes, and the last 10 characters make 20.
    QTest::newRow("40th byte starts a character") << "a" + QString(30, QChar(0x5FEB)) << QList<int>{41, 20};
    QTest::newRow("latin") << QString(90, 'x') << QList<int>{40, 40, 10};
    // By gbk::byteLength each emoji counts as one byte here, so 39 x and the first emoji fill 40
    // and the break falls between the two emojis, never inside a surrogate pair.
    QTest::newRow("emoji never split") << QString(39, 'x') + QString("😀😀") << QList<int>{40, 1};
}

// Removing the CRLF pairs must give the input back, so breaking only inserts line ends and never
// drops or replaces a character.
void TestTipWindow::breakTipText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lines);
    const QString broken = parvel::breakTipText(text);
    QCOMPARE(lineBytes(broken), lines);
    QCOMPARE(QString(broken).remove(QStringLiteral("\r\n")), text);
}

// Columns: whether Image1, Image2, the 确认 button QD and the 退出 button TC are visible for the kind
// word passed to ask.
void TestTipWindow::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("asterisk") << "Asterisk" << true << false << true << false;
    // Lower-case question still counts as Question; a word other than Asterisk or Question shows
    // neither icon nor button.
    QTest::newRow("question, any case") << "question" << false << true << true << true;
    QTest::newRow("other kind") << "Warning" << false << false << false << false;
}

void TestTipWindow::kinds()
{
    QFETCH(QString, kind);
    QFETCH(bool, info);
    QFETCH(bool, question);
    QFETCH(bool, confirm);
    QFETCH(bool, cancel);
    ModalDriver driver;
    driver.answer(QString(), [&](QWidget* window) {
        QCOMPARE(window->windowTitle(), QString("提示"));
        QCOMPARE(window->findChild<QLabel*>("Image1")->isVisible(), info);
        QCOMPARE(window->findChild<QLabel*>("Image2")->isVisible(), question);
        QCOMPARE(window->findChild<QPushButton*>("QD")->isVisible(), confirm);
        QCOMPARE(window->findChild<QPushButton*>("TC")->isVisible(), cancel);
        QCOMPARE(window->findChild<QPushButton*>("QD")->text(), QString("确认(D)"));
    });
    TipWindow::instance()->ask(kind, "内容");
    QVERIFY(driver.allAnswered());
    // tipKinds records the kind word exactly as it was passed, lower case included.
    QCOMPARE(driver.tipKinds(), QStringList{kind});
}

// showTip takes the TipKind enum; the driver records Asterisk and Question by name and Plain as an
// empty name, and only Question shows TC.
void TestTipWindow::showTipKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("information") << int(TipKind::Asterisk) << "Asterisk" << false;
    QTest::newRow("question") << int(TipKind::Question) << "Question" << true;
    QTest::newRow("plain") << int(TipKind::Plain) << "" << false;
}

void TestTipWindow::showTipKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, cancel);
    ModalDriver driver;
    driver.answer(QString(), [&](QWidget* window) {
        QCOMPARE(window->findChild<QPushButton*>("TC")->isVisible(), cancel);
    });
    showTip(TipKind(kind), "内容");
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipKinds(), QStringList{name});
}

// Only 确认(D) answers true; 退出(Q) and the close box both give false.
void TestTipWindow::answers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("result");
    QTest::newRow("确认(D)") << "QD" << true;
    QTest::newRow("退出(Q)") << "TC" << false;
    QTest::newRow("close box") << "" << false;
}

void TestTipWindow::answers()
{
    QFETCH(QString, button);
    QFETCH(bool, result);
    ModalDriver driver;
    driver.answer(button);
    QCOMPARE(showTip(TipKind::Question, "保您确认要退出该系统吗？"), result);
    QCOMPARE(driver.tipTexts(), QStringList{"保您确认要退出该系统吗？"});
    // The same window serves the next message.
    driver.confirmTip();
    // After any answer, the next question must open again and return true when confirmed.
    QVERIFY(showTip(TipKind::Question, "再问一次"));
    QVERIFY(driver.allAnswered());
}

// 65 Chinese characters are 130 GBK bytes, broken into four lines (three line ends); the label at
// (58, 20) must end above DownPanel and inside the window's width, so no line is clipped.
void TestTipWindow::longMessageIsNotClipped()
{
    ModalDriver driver;
    driver.answer("QD", [](QWidget* window) {
        const auto* text = window->findChild<QLabel*>("NeiRong");
        const auto* panel = window->findChild<QWidget*>("DownPanel");
        QCOMPARE(text->text().count('\n'), 3);
        QVERIFY(text->geometry().bottom() < panel->geometry().top());
        QVERIFY(text->geometry().right() < window->width());
        QCOMPARE(text->pos(), QPoint(58, 20));
    });
    showTip(TipKind::Asterisk, QString(65, QChar(0x5FEB)));
    QVERIFY(driver.allAnswered());
}

void TestTipWindow::buttonsFollowTheKind_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("kind");
    QTest::newRow("question after information") << "Asterisk"
                                                << "Question";
    QTest::newRow("information after question") << "Question"
                                                << "Asterisk";
    QTest::newRow("question after question") << "Question"
                                             << "Question";
}

// The window keeps its size between short messages, so nothing but the kind tells where the
// buttons go: the pair (or the single 确认) stands centred on the window, 1 pixel apart.
void TestTipWindow::buttonsFollowTheKind()
{
    QFETCH(QString, before);
    QFETCH(QString, kind);
    ModalDriver driver;
    // confirmTip answers the first message; the checks run on the second, after the window has
    // already shown a message of the same or the other kind.
    driver.confirmTip().answer("QD", [&](QWidget* window) {
        const QRect confirm = window->findChild<QPushButton*>("QD")->geometry();
        const QRect cancel = window->findChild<QPushButton*>("TC")->geometry();
        const int middle = window->width() / 2;
        if (kind == "Question") {
            // QRect::right() is left + width − 1, so right + 2 leaves exactly one pixel between
            // the buttons.
            QCOMPARE(cancel.left(), confirm.right() + 2);
            QCOMPARE(cancel.top(), confirm.top());
            // The pair's span, from QD's left edge to TC's right edge, must be centred within one
            // pixel, which allows for odd widths.
            QVERIFY2(
                qAbs((confirm.left() + cancel.right()) / 2 - middle) <= 1,
                qPrintable(
                    QString("%1..%2 in %3").arg(confirm.left()).arg(cancel.right()).arg(window->width())));
        } else {
            // Shown alone, 确认 must have its own centre on the window's middle.
            QVERIFY2(qAbs(confirm.center().x() - middle) <= 1,
                     qPrintable(QString("%1 in %2").arg(confirm.center().x()).arg(window->width())));
        }
    });
    // Only Question and Asterisk are used here; any other name maps to Asterisk.
    const auto kindNamed = [](const QString& name) {
        return name == "Question" ? TipKind::Question : TipKind::Asterisk;
    };
    showTip(kindNamed(before), "删除成功");
    showTip(kindNamed(kind), "您确认要删除吗？");
    QVERIFY(driver.allAnswered());
}

QTEST_MAIN(TestTipWindow)
#include "tst_tip_window.moc"
