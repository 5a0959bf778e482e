/*
 * Unit tests for the text helpers: amounts written in Chinese capital numerals, padding and
 * cutting by GBK byte width, right-hand character slices, half-up rounding, weekday characters,
 * input cleaning, screen scaling and the fixed-position configuration string. Most cases are
 * data-driven. Each *_data slot declares columns and adds rows, and the test slot of the same name
 * fetches one row at a time with QFETCH or QTEST and compares. QtTest runs each data slot before
 * its test slot, so the column names in both must agree. No GUI is needed, so QTEST_GUILESS_MAIN
 * drives the class.
 */
#include "common/amount_in_capitals.h"
#include "common/configuration_string.h"
#include "common/gbk.h"
#include "common/screen_metrics.h"
#include "common/text_helpers.h"

#include <QtTest>

using namespace parvel;

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void amountInCapitals_data();
    void amountInCapitals();
    void padToWidth_data();
    void padToWidth();
    void gbkCut_data();
    void gbkCut();
    void rightStr_data();
    void rightStr();
    void smallHelpers();
    void roundHalfUp_data();
    void roundHalfUp();
    void weekdayChar_data();
    void weekdayChar();
    void cleanInputText_data();
    void cleanInputText();
    void screenMetrics();
    void configurationStringKeepsOtherPositions();
    void configurationStringFields_data();
    void configurationStringFields();
};

// cleanInputText removes C0 controls, escape, bell and DEL, but keeps tab, CR and LF. It also
// drops any UTF-16 surrogate that is not part of a high-low pair.
void TestTextHelpers::cleanInputText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("clean text unchanged") << "王五 13800138000"
                                          << "王五 13800138000";
    // The explicit length 3 is needed: without it, fromUtf16 would stop at the embedded NUL and
    // the input would be one character.
    QTest::newRow("NUL") << QString::fromUtf16(u"王\u0000五", 3) << "王五";
    // Only the escape character itself goes. The printable "[0m" that followed it stays, so the
    // expected text starts with it.
    QTest::newRow("escape, bell, DEL") << QString::fromUtf16(u"\u001b[0m王\u0007五\u007f") << "[0m王五";
    QTest::newRow("tab and line breaks stay") << "一\t二\r\n三\n"
                                              << "一\t二\r\n三\n";
    QTest::newRow("pair stays") << QString::fromUtf16(u"𠀀张") << QString::fromUtf16(u"𠀀张");
    // A high surrogate at the end has no low partner and is dropped.
    QTest::newRow("lone high surrogate") << QString("张") + QChar(0xD840) << "张";
    QTest::newRow("lone low surrogate first") << QChar(0xDC00) + QString("张") << "张";
    // The first high surrogate is orphaned by the second, which then pairs with the low one, so
    // the result is the single supplementary character.
    QTest::newRow("two highs, then a low")
        << QString(QChar(0xD840)) + QChar(0xD840) + QChar(0xDC00) << QString::fromUtf16(u"𠀀");
    // An input made only of removed characters yields an empty string.
    QTest::newRow("only a NUL") << QString(QChar(0)) << "";
}

void TestTextHelpers::cleanInputText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(parvel::cleanInputText(text), expected);
}

// The expected texts show the rules the converter keeps. A result without fen ends in 整. A gap of
// zero places inside the number is written as one 零 (1001 gives 壹仟零壹元). A zero jiao before a
// nonzero fen also takes 零 (-3.05). Negative amounts are prefixed with 负.
void TestTextHelpers::amountInCapitals_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "零元整";
    QTest::newRow("half yuan") << 0.5 << "伍角整";
    QTest::newRow("ten") << 10.0 << "壹拾元整";
    QTest::newRow("zero inside") << 1001.0 << "壹仟零壹元整";
    QTest::newRow("jiao only") << 100.5 << "壹佰元伍角整";
    QTest::newRow("wan") << 105000.0 << "壹拾万伍仟元整";
    // An exact 亿 still writes 零 before 元, because every place below it is empty.
    QTest::newRow("yi") << 100000000.0 << "壹亿零元整";
    QTest::newRow("all places") << 123456789.12 << "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分";
    QTest::newRow("negative") << -3.05 << "负叁元零伍分";
    // 2.005 cannot be held exactly in a double and sits just below 2.005. The expected 壹分 shows
    // the converter still rounds it up rather than truncating to 贰元整.
    QTest::newRow("fen rounding") << 2.005 << "贰元零壹分";
}

void TestTextHelpers::amountInCapitals()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(parvel::amountInCapitals(amount), expected);
}

// Width counts GBK bytes: a Chinese character takes two and a Latin letter one. The text is cut to
// fit, then padded with spaces.
void TestTextHelpers::padToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // 张三 is 4 bytes, so 36 spaces bring it to 40.
    QTest::newRow("two chinese to 40") << "张三" << 40 << QString("张三") + QString(36, ' ');
    QTest::newRow("cut latin") << "abcdef" << 3 << "abc";
    // 李 would need bytes 5 and 6 of a 5-byte width, so it is dropped whole and one space fills
    // byte 5.
    QTest::newRow("never splits a character") << "张三李" << 5 << "张三 ";
    QTest::newRow("empty") << "" << 4 << "    ";
    QTest::newRow("zero width") << "abc" << 0 << "";
}

void TestTextHelpers::padToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QString padded = parvel::padToWidth(text, width);
    QCOMPARE(padded, expected);
    // Padding must always yield exactly width bytes, including for the empty and zero-width rows.
    QCOMPARE(gbk::byteLength(padded), width);
}

// The length column is the GBK byte length of the whole input, checked separately from the cut.
void TestTextHelpers::gbkCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("length");
    // ab takes 2 bytes and 快 would need bytes 3 and 4, so a 3-byte limit keeps only ab, while a
    // limit of 4 takes 快 exactly.
    QTest::newRow("mixed") << "ab快递" << 3 << "ab" << 6;
    QTest::newRow("exact") << "ab快递" << 4 << "ab快" << 6;
    // The emoji is one surrogate pair and counts as a single one-byte unit here. A 2-byte cut
    // keeps a and the emoji, and the whole string measures 3.
    QTest::newRow("emoji is one unsplittable unit") << QString("a😀b") << 2 << QString("a😀") << 3;
    QTest::newRow("apostrophe") << "O'Neil" << 10 << "O'Neil" << 6;
}

void TestTextHelpers::gbkCut()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    QFETCH(int, length);
    QCOMPARE(gbk::cut(text, bytes), expected);
    QCOMPARE(gbk::byteLength(text), length);
}

// count is in characters, not bytes or UTF-16 units. 号123 is the last four characters, a surrogate
// pair counts as one, and a count beyond the length returns the whole text.
void TestTextHelpers::rightStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("counts characters") << "快递单号123" << 4 << "号123";
    QTest::newRow("shorter text") << "ab" << 5 << "ab";
    QTest::newRow("surrogate pair stays whole") << QString("x😀") << 1 << QString("😀");
    QTest::newRow("none") << "abc" << 0 << "";
}

void TestTextHelpers::rightStr()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(parvel::rightStr(text, count), expected);
}

void TestTextHelpers::smallHelpers()
{
    // zeroToEmpty blanks only the exact string "0"; "00" and "0.5" pass through. replaceAll with
    // an empty search string leaves the text unchanged.
    QCOMPARE(zeroToEmpty("0"), QString());
    QCOMPARE(zeroToEmpty("00"), QString("00"));
    QCOMPARE(zeroToEmpty("0.5"), QString("0.5"));
    QCOMPARE(replaceAll("a-b-c", "-", "/"), QString("a/b/c"));
    QCOMPARE(replaceAll("abc", "", "x"), QString("abc"));
    // Only non-emptiness is checked, since the name depends on the machine running the test.
    QVERIFY(!computerName().isEmpty());
}

void TestTextHelpers::roundHalfUp_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("expected");
    // Ties go up, so 2.5 gives 3, and the result is a qint64.
    QTest::newRow("half") << 2.5 << qint64(3);
    QTest::newRow("below half") << 2.49 << qint64(2);
    QTest::newRow("whole") << 7.0 << qint64(7);
    QTest::newRow("zero") << 0.0 << qint64(0);
}

void TestTextHelpers::roundHalfUp()
{
    QFETCH(double, x);
    QFETCH(qint64, expected);
    QCOMPARE(parvel::roundHalfUp(x), expected);
}

// Three consecutive days across a week boundary give the Sunday, Monday and Saturday characters.
// An invalid QDate gives an empty string.
void TestTextHelpers::weekdayChar_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sunday") << QDate(2026, 12, 13) << "日";
    QTest::newRow("monday") << QDate(2026, 12, 14) << "一";
    QTest::newRow("saturday") << QDate(2026, 12, 12) << "六";
    QTest::newRow("invalid") << QDate() << "";
}

void TestTextHelpers::weekdayChar()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(parvel::weekdayChar(date), expected);
}

void TestTextHelpers::screenMetrics()
{
    // In these cases the second argument acts as a per-mille factor: 72 × 1250 / 1000 = 90, and
    // 36.4 at 1000 comes out as 36. layoutMarginAdjust maps a stored margin to an offset from 50
    // (0 gives -50, 99 gives 49). The height clamp leaves 40 below its limit (800 gives 760).
    QCOMPARE(scaleToScreen(72, 1250), 90);
    QCOMPARE(scaleToScreen(72, 1000), 72);
    QCOMPARE(scaleToScreen(36.4, 1000), 36);
    QCOMPARE(layoutMarginAdjust(50), 0);
    QCOMPARE(layoutMarginAdjust(0), -50);
    QCOMPARE(layoutMarginAdjust(99), 49);
    QCOMPARE(clampToMainWidth(2000, 1280), 1280);
    QCOMPARE(clampToMainWidth(600, 1280), 600);
    QCOMPARE(clampToMainHeight(2000, 800), 760);
    QCOMPARE(clampToMainHeight(500, 800), 500);
}

// Each setter must rewrite only its own positions. The margin is the two characters at indices
// 1–2, so setting 5 turns 750 into 705. The version is the eight characters at indices 25–32,
// after the kind marker at 20–24.
void TestTextHelpers::configurationStringKeepsOtherPositions()
{
    ConfigurationString conf(QStringLiteral("750xxxxxxxxxxxxxxxxxKDDDY20160506zzzzzzzzTAIL"));
    conf.setLayoutMargin(5);
    QCOMPARE(conf.text(), QStringLiteral("705xxxxxxxxxxxxxxxxxKDDDY20160506zzzzzzzzTAIL"));
    conf.setDatabaseVersion(QStringLiteral("20261212"));
    QCOMPARE(conf.text(), QStringLiteral("705xxxxxxxxxxxxxxxxxKDDDY20261212zzzzzzzzTAIL"));

    // A text shorter than a field is padded with spaces up to that field. Writing the kind marker
    // at index 20 fills indices 1–19 with blanks, and a blank margin reads as 50.
    ConfigurationString shortText(QStringLiteral("3"));
    shortText.setKindMarker(QStringLiteral("KDDDY"));
    QCOMPARE(shortText.text(), QStringLiteral("3") + QString(19, ' ') + QStringLiteral("KDDDY"));
    QCOMPARE(shortText.layoutMargin(), 50); // blanks: no adjustment
}

// Each row gives a text and the value each getter must read from it. backupDays is index 0, margin
// is indices 1–2, and the kind marker is indices 20–24 with blanks trimmed (" KDDY" gives KDDY).
// The version follows, then an optional banner refresh date. A missing banner gives an invalid
// QDate, and an empty text reads margin 50.
void TestTextHelpers::configurationStringFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("backupDays");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QDate>("banner");
    const QString middle(17, ' ');
    QTest::newRow("seeded") << "750" + middle + "KDDDY20160506" << 7 << 50 << "KDDDY"
                            << "20160506" << QDate();
    QTest::newRow("margin 00") << "000" + middle + " KDDY20160506" << 0 << 0 << "KDDY"
                               << "20160506" << QDate();
    QTest::newRow("banner date") << "905" + middle + "KDDDY2016050620261231" << 9 << 5 << "KDDDY"
                                 << "20160506" << QDate(2026, 12, 31);
    QTest::newRow("empty") << "" << 0 << 50 << ""
                           << "" << QDate();
}

void TestTextHelpers::configurationStringFields()
{
    QFETCH(QString, text);
    const ConfigurationString conf(text);
    // QTEST compares each getter with the named column of the current row, so these strings must
    // match the column names in the data slot.
    QTEST(conf.backupDays(), "backupDays");
    QTEST(conf.layoutMargin(), "margin");
    QTEST(conf.kindMarker(), "kind");
    QTEST(conf.databaseVersion(), "version");
    QTEST(conf.bannerRefreshDate(), "banner");
}

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_text_helpers.moc"
