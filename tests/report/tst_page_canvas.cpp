/*
 * Tests PageCanvas, the widget that shows a DesignDocument's items over a background image and
 * lets the user edit them with the mouse and keys. Before each test, init creates a document with
 * three items, one of them not removable, and a canvas showing it. A click selects an item and
 * shows a FrameWidget around it that takes the focus. Presses, moves and releases on a frame drive
 * the canvas's interaction state and end in one document change per drag. Key presses on a frame
 * act on the whole selection, and zoom scales both the boxes and the mouse deltas.
 */
#include "mouse_drag.h"
#include "report/design_document.h"
#include "report/ui/frame_widget.h"
#include "report/ui/page_canvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// removable defaults to true, and the item named fixed turns it off to test that Delete skips it.
DesignItem box(const QString& name, const QRect& at, bool removable = true)
{
    DesignItem item;
    item.name = name;
    item.text = name;
    item.box = at;
    item.removable = removable;
    return item;
}

} // namespace

class TestPageCanvas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickFramesTheItem();
    void dragStatesAndOneStepPerDrag_data();
    void dragStatesAndOneStepPerDrag();
    void movesStopAtTheBounds();
    void keysMoveResizeAndRemove();
    void zoomScalesBoxesAndFrames();
    void hiddenItemsAreNotHit();
    void itemsShowTheMoveCursor();

private:
    // Both objects are created in init and deleted in cleanup, the canvas first, so the canvas
    // never outlives the document it shows.
    DesignDocument* m_document = nullptr;
    PageCanvas* m_canvas = nullptr;
};

void TestPageCanvas::init()
{
    m_document = new DesignDocument;
    m_document->reset(
        {box("a", {40, 40, 100, 20}), box("b", {40, 100, 60, 30}), box("fixed", {200, 10, 24, 24}, false)});
    m_canvas = new PageCanvas;
    // The background sets the canvas size: 600 × 400 plus kMargin in each direction.
    QImage form(600, 400, QImage::Format_RGB32);
    form.fill(Qt::yellow);
    m_canvas->setBackground(form);
    m_canvas->setDocument(m_document);
    m_canvas->show();
    // Mouse and key events below need the window to be shown and exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas));
}

void TestPageCanvas::cleanup()
{
    delete m_canvas;
    delete m_document;
}

void TestPageCanvas::clickFramesTheItem()
{
    QSignalSpy clicked(m_canvas, &PageCanvas::itemClicked);
    // (50,45) lies inside a, whose box covers x 40–139 and y 40–59.
    QTest::mouseClick(m_canvas, Qt::LeftButton, {}, QPoint(50, 45));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_canvas->selection(), QStringList{"a"});
    FrameWidget* frame = m_canvas->frameOf("a");
    QVERIFY(frame && frame->isVisible());
    // The frame is the item's box grown by 2 px on each side.
    QCOMPARE(frame->geometry(), QRect(38, 38, 104, 24));
    // Handle rectangles are in frame coordinates: 104 − 5 = 99 and 24 / 2 − 3 = 9.
    QCOMPARE(frame->handleRect(FrameHandle::Right), QRect(99, 9, 5, 5));
    // The selected frame takes the focus, which is why key tests send keys to a frame.
    QVERIFY(frame->hasFocus());
    QCOMPARE(m_canvas->size(), QSize(600 + PageCanvas::kMargin, 400 + PageCanvas::kMargin));
    // A click on the bare page removes the frame.
    QTest::mouseClick(m_canvas, Qt::LeftButton, {}, QPoint(500, 300));
    QVERIFY(m_canvas->selection().isEmpty());
    QVERIFY(m_canvas->frames().isEmpty());
}

void TestPageCanvas::dragStatesAndOneStepPerDrag_data()
{
    QTest::addColumn<int>("handle"); // 0: inside the frame
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("state");
    // A move shifts the origin by the full delta: 40 + 12 = 52 and 40 − 7 = 33.
    QTest::newRow("move") << 0 << QPoint(12, -7) << QRect(52, 33, 100, 20)
                          << int(PageCanvas::Interaction::Moving);
    // The top-left handle moves the origin to (50,45) and shrinks the size to 90 × 15.
    QTest::newRow("top-left") << 1 << QPoint(10, 5) << QRect(50, 45, 90, 15)
                              << int(PageCanvas::Interaction::Resizing);
    // The bottom handle ignores x and only grows the height: 20 + 8 = 28.
    QTest::newRow("bottom") << 6 << QPoint(30, 8) << QRect(40, 40, 100, 28)
                            << int(PageCanvas::Interaction::Resizing);
}

void TestPageCanvas::dragStatesAndOneStepPerDrag()
{
    QFETCH(int, handle);
    QFETCH(QPoint, by);
    QFETCH(QRect, expected);
    QFETCH(int, state);
    m_canvas->select("a");
    FrameWidget* frame = m_canvas->frameOf("a");
    // The press must start at a handle's centre, or at the frame's centre for a move, so that it
    // hits the intended part.
    const QPoint from =
        handle == 0 ? frame->rect().center() : frame->handleRect(FrameHandle(handle)).center();
    const QPoint global = frame->mapToGlobal(from);
    sendLeftMouse(frame, QEvent::MouseButtonPress, from, global);
    QCOMPARE(int(m_canvas->interaction()), state);
    QCOMPARE(int(m_canvas->activeHandle()), handle);
    // The drag arrives in four quarter steps and must still leave exactly one undo step.
    for (int i = 1; i <= 4; ++i)
        sendLeftMouse(frame, QEvent::MouseMove, from + by * i / 4, global + by * i / 4);
    sendLeftMouse(frame, QEvent::MouseButtonRelease, from + by, global + by);
    QCOMPARE(m_canvas->interaction(), PageCanvas::Interaction::Idle);
    QCOMPARE(m_document->item("a")->box, expected);
    // The frame must follow the new box after the drag and follow it back after undo.
    QCOMPARE(frame->geometry(), FrameGeometry::frameAround(expected));
    QCOMPARE(m_document->undoStack()->count(), 1);
    m_document->undoStack()->undo();
    QCOMPARE(m_document->item("a")->box, QRect(40, 40, 100, 20));
    QCOMPARE(frame->geometry(), QRect(38, 38, 104, 24));
}

void TestPageCanvas::movesStopAtTheBounds()
{
    m_canvas->setBounds(QRect(0, 0, 600, 400));
    m_canvas->select("a");
    m_canvas->select("b", true);
    // Only a's and b's left edge of 40 is allowed, so both items stop at 0 together.
    m_canvas->moveSelection(QPoint(-100, 0));
    // The group stops together: its left edge at 0.
    QCOMPARE(m_document->item("a")->box.left(), 0);
    QCOMPARE(m_document->item("b")->box.left(), 0);
    m_canvas->moveSelection(QPoint(0, 1000));
    // b's bottom at 129 can move 270 to reach 399, so a's top goes from 40 to 310, which is b's
    // new top 370 minus the 60 px between their tops.
    QCOMPARE(m_document->item("b")->box.bottom(), 399);
    QCOMPARE(m_document->item("a")->box.top(), 399 - 29 - 60);
}

void TestPageCanvas::keysMoveResizeAndRemove()
{
    m_canvas->select("a");
    m_canvas->select("fixed", true);
    FrameWidget* frame = m_canvas->frameOf("fixed");
    // Keys sent to the fixed item's frame act on every selected item: Ctrl+Left and Up each move
    // by one pixel.
    QTest::keyClick(frame, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(frame, Qt::Key_Up);
    QCOMPARE(m_document->item("a")->box.topLeft(), QPoint(39, 39));
    QCOMPARE(m_document->item("fixed")->box.topLeft(), QPoint(199, 9));
    // Shift+Down grows the height by 1 and Shift+Left shrinks the width by 1, giving 99 × 21. Each
    // of the four keys is its own undo step.
    QTest::keyClick(frame, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(frame, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_document->item("a")->box.size(), QSize(99, 21));
    QCOMPARE(m_document->undoStack()->count(), 4);
    // Delete hides removable items by clearing visible, keeps the fixed item, and empties the
    // selection. Undo restores a.
    QTest::keyClick(frame, Qt::Key_Delete);
    QVERIFY(!m_document->item("a")->visible);
    QVERIFY(m_document->item("fixed")->visible); // not removable
    QVERIFY(m_canvas->selection().isEmpty());
    m_document->undoStack()->undo();
    QVERIFY(m_document->item("a")->visible);
}

void TestPageCanvas::zoomScalesBoxesAndFrames()
{
    m_canvas->setZoom(2.0);
    QCOMPARE(m_canvas->screenBox("a"), QRect(80, 80, 200, 40));
    QCOMPARE(m_canvas->size(), QSize(1200 + PageCanvas::kMargin, 800 + PageCanvas::kMargin));
    // Screen point (100,90) is design point (50,45) at zoom 2, so it hits a.
    QTest::mouseClick(m_canvas, Qt::LeftButton, {}, QPoint(100, 90));
    QCOMPARE(m_canvas->selection(), QStringList{"a"});
    FrameWidget* frame = m_canvas->frameOf("a");
    QCOMPARE(frame->geometry(), QRect(78, 78, 204, 44));
    // Ten screen pixels are five design pixels.
    const QPoint from = frame->rect().center();
    const QPoint global = frame->mapToGlobal(from);
    sendLeftMouse(frame, QEvent::MouseButtonPress, from, global);
    sendLeftMouse(frame, QEvent::MouseMove, from + QPoint(10, 0), global + QPoint(10, 0));
    sendLeftMouse(frame, QEvent::MouseButtonRelease, from + QPoint(10, 0), global + QPoint(10, 0));
    // The 10 px screen drag moves a from 40 to 45 in design pixels.
    QCOMPARE(m_document->item("a")->box.left(), 45);
}

void TestPageCanvas::hiddenItemsAreNotHit()
{
    DesignItem a = *m_document->item("a");
    a.visible = false;
    m_document->change("删除", {a});
    // A hidden item is skipped by hit testing, and an empty string means nothing was hit.
    QCOMPARE(m_canvas->itemAt(QPoint(50, 45)), QString());
    QCOMPARE(m_canvas->itemAt(QPoint(50, 110)), QString("b"));
    m_canvas->select("b");
    // Resetting the document, even with the same items, drops the selection.
    m_document->reset(m_document->items());
    QVERIFY(m_canvas->selection().isEmpty());
}

void TestPageCanvas::itemsShowTheMoveCursor()
{
    // Hovering over an item shows the move cursor, and bare page shows the arrow.
    QTest::mouseMove(m_canvas, QPoint(50, 45));
    QCOMPARE(m_canvas->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(m_canvas, QPoint(300, 300));
    QCOMPARE(m_canvas->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestPageCanvas)
#include "tst_page_canvas.moc"
