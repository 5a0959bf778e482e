/*
 * Tests halfCharWidth and fitFontSize, which choose a font size whose measured text width fits a
 * box. The rows show the rule: a Chinese character counts two bytes and a digit or Latin letter
 * one, the width is the bytes times halfCharWidth of the size, rounded half up, plus 3, and with
 * shrinking on the size steps down until that width is strictly less than the box width. Without
 * shrinking, or when no size fits, the given size is returned unchanged.
 */
#include "waybill/font_fit.h"

#include <QtTest>

using namespace parvel;

class TestFontFit : public QObject
{
    Q_OBJECT

private slots:
    void halfCharWidthTable_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("width");
        // Sizes 1 to 20 each have their own half-character width in this table.
        const QList<double> widths{1,   1.5, 2,   2.5, 3.5, 4,    4.5,  5.5, 6,    6.5,
                                   7.5, 8,   8.5, 9.5, 10,  10.5, 11.5, 12,  12.5, 13.5};
        for (int size = 1; size <= 20; ++size)
            QTest::addRow("size %d", size) << size << widths.at(size - 1);
        // Every size outside 1 to 20, zero and negatives included, gets 15.
        QTest::newRow("0 is other") << 0 << 15.0;
        QTest::newRow("21 is other") << 21 << 15.0;
        QTest::newRow("72 is other") << 72 << 15.0;
        QTest::newRow("negative is other") << -3 << 15.0;
    }

    void halfCharWidthTable()
    {
        QFETCH(int, size);
        QFETCH(double, width);
        QCOMPARE(halfCharWidth(size), width);
    }

    void fitFontSizeTable_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<int>("expected");
        const QString twenty = QString(20, QChar(0x6536)); // 20 Chinese characters, 40 bytes
        const QString eight = QString(8, QChar(0x6536));   // 16 bytes
        // Size 5 gives 40 × 3.5 + 3 = 143, size 4 gives 40 × 2.5 + 3 = 103 < 120.
        QTest::newRow("20 characters shrink to 4") << 11 << 120 << twenty << true << 4;
        // Size 11 gives 16 × 7.5 + 3 = 123, not less than 120; size 10 gives 104 + 3 = 107.
        QTest::newRow("8 characters shrink to 10") << 11 << 120 << eight << true << 10;
        // Without shrinking the given size comes back even when the text is far too wide.
        QTest::newRow("no shrink keeps 11, long") << 11 << 120 << twenty << false << 11;
        QTest::newRow("no shrink keeps 11, short") << 11 << 120 << eight << false << 11;
        // 张三 is 4 bytes: 4 × 7.5 + 3 = 33, less than 120, so 11 stays.
        QTest::newRow("fits at once") << 11 << 120 << QStringLiteral("张三") << true << 11;
        // 4 bytes at 11: 30 + 3 = 33, which is not less than 33.
        QTest::newRow("equal is not less") << 11 << 33 << QStringLiteral("张三") << true << 10;
        // Eleven digits at size 12: 11 × 8 + 3 = 91, less than 100, so 12 stays.
        QTest::newRow("digits count one byte each")
            << 12 << 100 << QStringLiteral("13800138000") << true << 12;
        // Size 0 starts at 10: 16 × 6.5 + 3 = 107 < 120.
        QTest::newRow("size 0 starts at 10") << 0 << 120 << eight << true << 10;
        // Size 0 is only replaced when shrinking is asked for.
        QTest::newRow("size 0 without shrink stays 0") << 0 << 120 << eight << false << 0;
        // Nothing fits in 3 units: even size 1 needs 16 + 3.
        QTest::newRow("nothing fits keeps the size") << 11 << 3 << eight << true << 11;
        // 22 × 15 = 330 for size 22 (other), 22 × 13.5 = 297 + 3 = 300 < 301 at 20.
        QTest::newRow("large sizes use 15") << 22 << 301 << QString(11, QChar(0x4e2d)) << true << 20;
        // Rounded half up: 3 bytes × 6.5 = 19.5 → 20, + 3 = 23 < 24 at size 10.
        QTest::newRow("rounds half up") << 10 << 24 << QStringLiteral("abc") << true << 10;
        // 23 is not less than 23, so size 9 is tried: 3 × 6 + 3 = 21, less than 23.
        QTest::newRow("rounds half up, refused") << 10 << 23 << QStringLiteral("abc") << true << 9;
        // Empty text measures just 3, less than 4, so 11 stays.
        QTest::newRow("empty text") << 11 << 4 << QString() << true << 11;
    }

    void fitFontSizeTable()
    {
        QFETCH(int, size);
        QFETCH(int, boxWidth);
        QFETCH(QString, text);
        QFETCH(bool, shrink);
        QFETCH(int, expected);
        QCOMPARE(fitFontSize(size, boxWidth, text, shrink), expected);
    }
};

QTEST_GUILESS_MAIN(TestFontFit)
#include "tst_font_fit.moc"
