// Dragging a box on the design page over a large form scan (3000 × 2000 pixels) in a window-sized
// view (1200 × 800): each frame is one mouse move of the drag, the document change it makes and
// the repaint of what changed, flushed to the window as the event loop would. Reported as frames
// per second ("fps"). A second run repaints the whole visible page each frame, the worst case
// (a scroll or an expose), for comparison. Run with QT_QPA_PLATFORM=offscreen or under a display.
#include "report/design_document.h"
#include "report/ui/frame_widget.h"
#include "report/ui/page_canvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

using namespace parvel;

namespace {

constexpr int kFormWidth = 3000;
constexpr int kFormHeight = 2000;

// A busy scan: gradients, ruled boxes and printed labels, so the picture is not one flat colour.
QImage formScan()
{
    QImage image(kFormWidth, kFormHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient paper(0, 0, kFormWidth, kFormHeight);
    paper.setColorAt(0, QColor(250, 246, 236));
    paper.setColorAt(1, QColor(236, 244, 250));
    p.fillRect(image.rect(), paper);
    p.setPen(QPen(QColor(200, 60, 60), 2));
    for (int y = 40; y < kFormHeight; y += 80)
        for (int x = 40; x < kFormWidth; x += 300) {
            p.drawRect(x, y, 260, 60);
            p.drawText(x + 8, y + 24, QStringLiteral("收件人地址 %1").arg(x + y));
        }
    return image;
}

struct DragScene
{
    DesignDocument document;
    QScrollArea view;
    PageCanvas* canvas = new PageCanvas;

    DragScene()
    {
        QList<DesignItem> items;
        for (int i = 0; i < 104; ++i) {
            DesignItem item;
            item.name = QStringLiteral("项目%1").arg(i);
            item.text = item.name;
            item.box = QRect(40 + (i % 8) * 140, 40 + (i / 8) * 50, 120, 22);
            items << item;
        }
        document.reset(items);
        canvas->setBackground(formScan());
        canvas->setItemColour(QColor(0xC0, 0xDC, 0xC0));
        canvas->setDocument(&document);
        view.setWidget(canvas);
        view.resize(1200, 800);
        view.show();
        exposed = waitUntilExposed(view);
        canvas->select(QStringLiteral("项目9"));
        QApplication::processEvents();
    }

    // Under a window manager the window is mapped some time after show(); until then nothing
    // paints and a repaint costs nothing.
    static bool waitUntilExposed(QWidget& window)
    {
        QElapsedTimer waited;
        waited.start();
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        return window.windowHandle() && window.windowHandle()->isExposed();
    }

    bool exposed = false;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

void send(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    const QPoint local = widget->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_DragFrame(benchmark::State& state)
{
    DragScene scene;
    if (!scene.exposed) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    FrameWidget* frame = scene.canvas->frameOf(QStringLiteral("项目9"));
    const QPoint start = frame->mapToGlobal(frame->rect().center());
    send(frame, QEvent::MouseButtonPress, start);
    int step = 1;
    for (auto _ : state) {
        // Back and forth across 400 pixels, one pixel-pair per frame, as a hand drags.
        const int phase = step++ % 400;
        const int x = phase < 200 ? phase * 2 : (400 - phase) * 2;
        send(frame, QEvent::MouseMove, start + QPoint(x, x / 3));
        QApplication::processEvents();
    }
    send(frame, QEvent::MouseButtonRelease, start);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (scene.document.undoStack()->count() != 1)
        state.SkipWithError("a drag must be one undo step");
}

void BM_RepaintWholeView(benchmark::State& state)
{
    DragScene scene;
    if (!scene.exposed) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    PaintCounter paints(scene.canvas);
    for (auto _ : state) {
        scene.canvas->repaint(scene.view.viewport()->rect());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (paints.count < state.iterations())
        state.SkipWithError("the view was not painted on every repaint");
}

} // namespace

BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RepaintWholeView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
