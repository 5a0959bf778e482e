/*
 * Tests the pure geometry behind the design canvas. It covers the frame drawn 2 px around an item,
 * the eight 5×5 resize handles and how to find them under a point, resizing by a handle within
 * bounds, and moving a group without leaving them. Handles are numbered 1 to 8 clockwise from the
 * top-left, and 0 means the inside of the frame. FrameGeometry::handle(int) turns the numbers in
 * the data tables into FrameHandle values. CanvasUnits converts between design pixels and screen
 * pixels at a zoom level, and between design pixels and lengths.
 */
#include "report/canvas_units.h"
#include "report/frame_geometry.h"

#include <QtTest>

using namespace parvel;

// Registers FrameHandle with Qt's meta-type system.
Q_DECLARE_METATYPE(parvel::FrameHandle)

class TestFrameGeometry : public QObject
{
    Q_OBJECT

private slots:
    void frameIsTwoPixelsWider();
    void handleRectangles_data();
    void handleRectangles();
    void handleUnderAPoint_data();
    void handleUnderAPoint();
    void resizes_data();
    void resizes();
    void movesStayInsideTheBounds_data();
    void movesStayInsideTheBounds();
    void unitsRoundTrip();
};

void TestFrameGeometry::frameIsTwoPixelsWider()
{
    const QRect item(35, 40, 120, 20);
    // The frame grows 2 px on every side: 35 − 2 = 33 and 120 + 4 = 124. itemInside undoes this
    // exactly.
    QCOMPARE(FrameGeometry::frameAround(item), QRect(33, 38, 124, 24));
    QCOMPARE(FrameGeometry::itemInside(FrameGeometry::frameAround(item)), item);
}

void TestFrameGeometry::handleRectangles_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("handle");
    // left, top, right, bottom (right and bottom exclusive)
    QTest::addColumn<QList<int>>("edges");
    const QSize even(124, 24);
    // Corner handles sit flush in the corners, for example the right edge at 124 − 5 = 119. Middle
    // handles start three pixels before the half, for example 124 / 2 − 3 = 59.
    QTest::newRow("1 top-left") << even << 1 << QList<int>{0, 0, 5, 5};
    QTest::newRow("2 top") << even << 2 << QList<int>{59, 0, 64, 5};
    QTest::newRow("3 top-right") << even << 3 << QList<int>{119, 0, 124, 5};
    QTest::newRow("4 right") << even << 4 << QList<int>{119, 9, 124, 14};
    QTest::newRow("5 bottom-right") << even << 5 << QList<int>{119, 19, 124, 24};
    QTest::newRow("6 bottom") << even << 6 << QList<int>{59, 19, 64, 24};
    QTest::newRow("7 bottom-left") << even << 7 << QList<int>{0, 19, 5, 24};
    QTest::newRow("8 left") << even << 8 << QList<int>{0, 9, 5, 14};
    // Odd sizes halve downwards.
    const QSize odd(25, 15);
    // For example, width 25 halves to 12 and the handle starts at 12 − 3 = 9. Height 15 gives 7 −
    // 3 = 4.
    QTest::newRow("odd 2 top") << odd << 2 << QList<int>{9, 0, 14, 5};
    QTest::newRow("odd 4 right") << odd << 4 << QList<int>{20, 4, 25, 9};
    QTest::newRow("odd 6 bottom") << odd << 6 << QList<int>{9, 10, 14, 15};
    QTest::newRow("odd 8 left") << odd << 8 << QList<int>{0, 4, 5, 9};
}

void TestFrameGeometry::handleRectangles()
{
    QFETCH(QSize, frame);
    QFETCH(int, handle);
    QFETCH(QList<int>, edges);
    const QRect r = FrameGeometry::handleRect(FrameGeometry::handle(handle), frame);
    QCOMPARE((QList<int>{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}), edges);
}

void TestFrameGeometry::handleUnderAPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("handle");
    // 0 means no handle. (4,4) is the last pixel of handle 1, and (5,5) already lies outside it.
    QTest::newRow("corner") << QPoint(0, 0) << 1;
    QTest::newRow("last pixel of handle 1") << QPoint(4, 4) << 1;
    QTest::newRow("just outside handle 1") << QPoint(5, 5) << 0;
    // x = 62 lies in the top handle's 59–63 column, and y = 12 in the left handle's 9–13 row.
    QTest::newRow("top middle") << QPoint(62, 2) << 2;
    QTest::newRow("bottom-right") << QPoint(123, 23) << 5;
    QTest::newRow("left middle") << QPoint(1, 12) << 8;
    QTest::newRow("inside") << QPoint(40, 12) << 0;
}

void TestFrameGeometry::handleUnderAPoint()
{
    QFETCH(QPoint, point);
    QFETCH(int, handle);
    QCOMPARE(int(FrameGeometry::handleAt(point, QSize(124, 24))), handle);
}

void TestFrameGeometry::resizes_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // The box (100, 50, 120 × 20) inside (0, 0, 1000 × 500).
    QTest::newRow("bottom-right grows") << 5 << QPoint(15, 6) << QRect(100, 50, 135, 26);
    // The top-left handle moves the origin by the delta and shrinks the size by the same amount,
    // so the bottom-right corner stays at (219, 69).
    QTest::newRow("top-left keeps the far corner") << 1 << QPoint(5, 4) << QRect(105, 54, 115, 16);
    // An edge handle ignores the other axis: the x of 30 is dropped, the top moves to 50 − 10 = 40
    // and the height grows to 30.
    QTest::newRow("top edge only vertical") << 2 << QPoint(30, -10) << QRect(100, 40, 120, 30);
    QTest::newRow("right edge only horizontal") << 4 << QPoint(-20, 9) << QRect(100, 50, 100, 20);
    QTest::newRow("bottom-left") << 7 << QPoint(-10, 10) << QRect(90, 50, 130, 30);
    // The right edge is at 100 + 120 − 1 = 219, so the left edge is stopped there, leaving a width
    // of 1.
    QTest::newRow("left edge stops 1 short of the right") << 8 << QPoint(500, 0) << QRect(219, 50, 1, 20);
    QTest::newRow("bottom edge stops 1 below the top") << 6 << QPoint(0, -100) << QRect(100, 50, 120, 1);
    // A left edge at 100 − 300 = −200 is clamped to 0, and the width grows to 220 so the right
    // edge stays put.
    QTest::newRow("left edge stops at the bounds") << 8 << QPoint(-300, 0) << QRect(0, 50, 220, 20);
    // The top-right handle takes its right edge to the bound's last column 999 (width 900). With
    // dy = 0, the top stays.
    QTest::newRow("right edge stops at the bounds") << 3 << QPoint(2000, 0) << QRect(100, 50, 900, 20);
    // Handle 0 translates the box without resizing it.
    QTest::newRow("inside moves") << 0 << QPoint(10, 0) << QRect(110, 50, 120, 20);
}

void TestFrameGeometry::resizes()
{
    QFETCH(int, handle);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(FrameGeometry::resized(QRect(100, 50, 120, 20), FrameGeometry::handle(handle), delta,
                                    QRect(0, 0, 1000, 500)),
             expected);
}

void TestFrameGeometry::movesStayInsideTheBounds_data()
{
    QTest::addColumn<QRect>("group");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("allowed");
    QTest::newRow("free") << QRect(10, 10, 20, 20) << QPoint(5, -3) << QPoint(5, -3);
    // A group at x = 3 can move only 3 px left.
    QTest::newRow("stops at the left") << QRect(3, 10, 20, 20) << QPoint(-10, 0) << QPoint(-3, 0);
    QTest::newRow("stops at the top") << QRect(10, 1, 20, 20) << QPoint(0, -5) << QPoint(0, -1);
    // The group's right edge is 70 + 20 − 1 = 89 and the bounds' is 99, so only 10 px is allowed.
    QTest::newRow("stops at the right") << QRect(70, 10, 20, 20) << QPoint(50, 0) << QPoint(10, 0);
    // The bottom edge is at 94, leaving 5 px of the requested 9.
    QTest::newRow("stops at the bottom") << QRect(10, 75, 20, 20) << QPoint(0, 9) << QPoint(0, 5);
}

void TestFrameGeometry::movesStayInsideTheBounds()
{
    QFETCH(QRect, group);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, allowed);
    const QRect bounds(0, 0, 100, 100);
    QCOMPARE(FrameGeometry::clampedDelta(group, delta, bounds), allowed);
    // moved must equal translation by the clamped delta, so the two functions agree.
    QCOMPARE(FrameGeometry::moved(group, delta, bounds), group.translated(allowed));
}

void TestFrameGeometry::unitsRoundTrip()
{
    const CanvasUnits natural;
    // The default zoom is 1, so screen and design coordinates coincide.
    QCOMPARE(natural.toScreen(QRect(35, 40, 120, 20)), QRect(35, 40, 120, 20));
    const CanvasUnits doubled(2.0);
    QCOMPARE(doubled.toScreen(QRect(35, 40, 120, 20)), QRect(70, 80, 240, 40));
    // 71 / 2 = 35.5 is expected to give 36, so the conversion rounds to the nearest pixel.
    QCOMPARE(doubled.toDesign(QPoint(71, 80)), QPoint(36, 40));
    // A zoom above the maximum is clamped to kMaxZoom.
    QCOMPARE(CanvasUnits(100.0).zoom(), CanvasUnits::kMaxZoom);
    // 96 design pixels are one inch on paper.
    QVERIFY(CanvasUnits::toLength(96).fuzzyEquals(Length::mm(25.4)));
    // 220 mm / 25.4 × 96 = 831.5 is expected to give 831.
    QCOMPARE(CanvasUnits::fromLength(Length::cm(22.0)), 831);
}

QTEST_GUILESS_MAIN(TestFrameGeometry)
#include "tst_frame_geometry.moc"
