/*
 * Tests DesignDocument, which holds named design items and records each change on an undo stack.
 * Before each test, init resets the document to two items. The tests change items through
 * change(label, items, gesture) and then check the stack's count, undo and redo, the itemsChanged
 * signal and the modified flag. Changes that share a gesture id from beginGesture merge into one
 * undo step.
 */
#include "report/design_document.h"

#include <QSignalSpy>
#include <QtTest>

using namespace parvel;

namespace {

// Name and text are set to the same string, and every other field keeps its default.
DesignItem box(const QString& name, const QRect& at)
{
    DesignItem item;
    item.name = name;
    item.text = name;
    item.box = at;
    return item;
}

// Copies the current state of the named item and shifts it. The name must exist, because the
// returned pointer is dereferenced without a check.
DesignItem moved(const DesignDocument& document, const QString& name, const QPoint& by)
{
    DesignItem item = *document.item(name);
    item.box.translate(by);
    return item;
}

} // namespace

class TestDesignDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aDragIsOneUndoStep();
    void separateChangesAreSeparateSteps();
    void formatChangeUndoAndRedo();
    void unknownNameOrNoChangeIsNotPushed();
    void savedStateIsNotModified();

private:
    DesignDocument m_document;
};

void TestDesignDocument::init()
{
    // init runs before every test, so each starts from a and b with an empty undo stack.
    m_document.reset({box("a", {10, 10, 50, 20}), box("b", {100, 10, 50, 20})});
}

void TestDesignDocument::aDragIsOneUndoStep()
{
    QSignalSpy changed(&m_document, &DesignDocument::itemsChanged);
    // All ten changes share this gesture, so itemsChanged fires ten times but the stack gains only
    // one step.
    const int gesture = m_document.beginGesture();
    for (int x = 1; x <= 10; ++x) {
        DesignItem a = *m_document.item("a");
        a.box.moveLeft(10 + x);
        m_document.change("移动", {a}, gesture);
    }
    QCOMPARE(m_document.item("a")->box.left(), 20);
    QCOMPARE(changed.count(), 10);
    QCOMPARE(m_document.undoStack()->count(), 1);
    m_document.undoStack()->undo();
    QCOMPARE(m_document.item("a")->box, QRect(10, 10, 50, 20));
    // The last signal carries the names of the changed items, here only a.
    QCOMPARE(changed.last().first().toStringList(), QStringList{"a"});
    m_document.undoStack()->redo();
    QCOMPARE(m_document.item("a")->box, QRect(20, 10, 50, 20));
}

void TestDesignDocument::separateChangesAreSeparateSteps()
{
    // Calls without a gesture id are separate steps, so these two and the two gestures below make
    // four.
    m_document.change("移动", {moved(m_document, "a", {1, 0})});
    m_document.change("移动", {moved(m_document, "a", {1, 0})});
    // Two drags: the second gesture does not merge into the first.
    m_document.change("移动", {moved(m_document, "b", {0, 5})}, m_document.beginGesture());
    m_document.change("移动", {moved(m_document, "b", {0, 5})}, m_document.beginGesture());
    QCOMPARE(m_document.undoStack()->count(), 4);
    m_document.undoStack()->undo();
    // Undo reverts only the last gesture: b's top goes from 20 back to 15.
    QCOMPARE(m_document.item("b")->box.top(), 15);
    // Items moved together are one step too.
    m_document.change("移动", {moved(m_document, "a", {3, 3}), moved(m_document, "b", {3, 3})});
    m_document.undoStack()->undo();
    // a keeps the two earlier 1 px moves (10 + 2 = 12), and b stays at 15, so the joint move was
    // undone as one step.
    QCOMPARE(m_document.item("a")->box.topLeft(), QPoint(12, 10));
    QCOMPARE(m_document.item("b")->box.topLeft(), QPoint(100, 15));
}

void TestDesignDocument::formatChangeUndoAndRedo()
{
    DesignItem a = *m_document.item("a");
    a.font.bold = true;
    a.align = ReportElement::Align::Center;
    a.properties.insert("tag", 101012);
    m_document.change("格式", {a});
    QVERIFY(m_document.item("a")->font.bold);
    m_document.undoStack()->undo();
    QVERIFY(!m_document.item("a")->font.bold);
    // A fresh item is expected to default to left alignment and no properties.
    QCOMPARE(m_document.item("a")->align, ReportElement::Align::Left);
    QVERIFY(m_document.item("a")->properties.isEmpty());
    m_document.undoStack()->redo();
    QCOMPARE(*m_document.item("a"), a);
}

void TestDesignDocument::unknownNameOrNoChangeIsNotPushed()
{
    // An item the document doesn't hold and an unchanged copy of a must both leave the stack empty
    // and the document unmodified.
    m_document.change("移动", {box("nobody", {0, 0, 1, 1})});
    m_document.change("移动", {*m_document.item("a")});
    QCOMPARE(m_document.undoStack()->count(), 0);
    QVERIFY(!m_document.isModified());
}

void TestDesignDocument::savedStateIsNotModified()
{
    m_document.change("移动", {moved(m_document, "a", {1, 0})});
    QVERIFY(m_document.isModified());
    // markSaved records the current stack position. Undoing away from it makes the document
    // modified, and redoing back makes it clean again.
    m_document.markSaved();
    QVERIFY(!m_document.isModified());
    m_document.undoStack()->undo();
    QVERIFY(m_document.isModified());
    m_document.undoStack()->redo();
    QVERIFY(!m_document.isModified());
}

QTEST_GUILESS_MAIN(TestDesignDocument)
#include "tst_design_document.moc"
