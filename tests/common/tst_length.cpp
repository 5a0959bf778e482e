/*
 * Checks Length, a distance built from and read back in millimetres, centimetres or 96-dpi pixels,
 * with arithmetic and comparisons across units, pixel rounding and a two-decimal centimetre text.
 */
#include "common/length.h"

#include <QtTest>

using namespace parvel;

class TestLength : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void formFitsItsPixels();
    void arithmeticStaysInOneUnit();
    void cmText_data();
    void cmText();
};

void TestLength::conversions_data()
{
    QTest::addColumn<double>("mm");
    QTest::addColumn<double>("cm");
    QTest::addColumn<double>("px");
    // 1 inch = 25.4 mm = 96 px; 1 cm = 37.7953 px.
    QTest::newRow("one inch") << 25.4 << 2.54 << 96.0;
    // Pixels are mm / 25.4 × 96: 220 mm gives 831.496 px and -13 mm gives -49.134 px.
    QTest::newRow("one centimetre") << 10.0 << 1.0 << 37.795275590551185;
    QTest::newRow("form width") << 220.0 << 22.0 << 831.496062992126;
    QTest::newRow("negative offset") << -13.0 << -1.3 << -49.13385826771654;
    QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
}

void TestLength::conversions()
{
    QFETCH(double, mm);
    QFETCH(double, cm);
    QFETCH(double, px);
    // Whichever unit a row is built in, all three readings must match the row within 1e-9.
    for (const Length& length : {Length::mm(mm), Length::cm(cm), Length::px96(px)}) {
        QVERIFY2(qAbs(length.toMm() - mm) < 1e-9, qPrintable(QString::number(length.toMm(), 'g', 17)));
        QVERIFY(qAbs(length.toCm() - cm) < 1e-9);
        QVERIFY(qAbs(length.toPx96() - px) < 1e-9);
    }
}

void TestLength::formFitsItsPixels()
{
    // The demo form and a scanned 96-dpi form: 22.00 × 12.70 cm is 831 × 480 pixels.
    QCOMPARE(Length::cm(22.0).roundedPx96(), 831);
    // 12.7 cm is exactly 480 px; -0.5 px rounds down to -1.
    QCOMPARE(Length::cm(12.7).roundedPx96(), 480);
    QCOMPARE(Length::px96(-0.5).roundedPx96(), -1);
    QCOMPARE(Length::px96(480).cmText(), QString("12.70"));
}

void TestLength::arithmeticStaysInOneUnit()
{
    // A box at 200 px moved by an offset of -1.30 cm, read back in millimetres.
    const Length moved = Length::px96(200) + Length::cm(-1.3);
    // 200 px is 52.917 mm, so the sum is 39.917 mm; adding the raw numbers 200 - 13 would give
    // 187.
    QVERIFY(moved.fuzzyEquals(Length::mm(200 * 25.4 / 96 - 13)));
    QVERIFY(!moved.fuzzyEquals(Length::mm(200 - 13)));
    QCOMPARE(Length::cm(1) - Length::mm(10), Length());
    QCOMPARE(-Length::cm(2), Length::cm(-2));
    QCOMPARE(Length::cm(1) * 3, 3.0 * Length::cm(1));
    QCOMPARE(Length::cm(3) / 3, Length::cm(1));
    QCOMPARE(Length::cm(3) / Length::cm(1.5), 2.0);
    QVERIFY(Length::mm(9.99) < Length::cm(1));
    QVERIFY(Length::px96(96) > Length::cm(2.5));
    Length step = Length::cm(-1.3);
    // Three steps of 0.1 gather floating-point error, hence fuzzyEquals; cmText still rounds to
    // -1.00.
    for (int i = 0; i < 3; ++i)
        step += Length::cm(0.1);
    QVERIFY(step.fuzzyEquals(Length::cm(-1.0)));
    QCOMPARE(step.cmText(), QString("-1.00"));
    step -= Length::cm(1);
    QCOMPARE(step.cmText(), QString("-2.00"));
}

void TestLength::cmText_data()
{
    QTest::addColumn<double>("cm");
    QTest::addColumn<QString>("text");
    QTest::newRow("width") << 22.0 << "22.00";
    QTest::newRow("height") << 12.7 << "12.70";
    QTest::newRow("offset") << -0.6 << "-0.60";
    // 1.005001 sits just above the half, so it rounds up to 1.01.
    QTest::newRow("rounds") << 1.005001 << "1.01";
    // -0.001 rounds to zero and the text drops the minus sign.
    QTest::newRow("no negative zero") << -0.001 << "0.00";
}

void TestLength::cmText()
{
    QFETCH(double, cm);
    QTEST(Length::cm(cm).cmText(), "text");
}

QTEST_GUILESS_MAIN(TestLength)
#include "tst_length.moc"
