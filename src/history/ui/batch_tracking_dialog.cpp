/*
 * Builds the batch tracking dialog around a BatchTracking walk that reads each page through a
 * hidden web view. The walk starts the first time the dialog is shown. Its progress signal drives
 * the bar, its finished signal accepts the dialog, and its stalled signal shows the message panel
 * with 继续 enabled. Stopping and resuming both go through the walk, which decides whether it is
 * running or can go on. Every way of closing the dialog stops the walk first.
 */
#include "history/ui/batch_tracking_dialog.h"

#include "db/data_module.h"
#include "history/batch_tracking.h"
#include "history/ui/history_grid_access.h"
#include "history/ui/tracking_panels.h"
#include "history/ui/web_engine_setup.h"
#include "history/ui/web_page_reader.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace parvel {

BatchTrackingDialog::BatchTrackingDialog(AppContext& context, HistoryGridAccess& grid,
                                         const TrackingSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Fplgz"));
    setWindowTitle(QStringLiteral("批量跟踪"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The pages are read as a browser shows them (some write their delivery state with script),
    // but nobody needs to see them go by.
    prepareWebEngine();
    auto* browser = new QWebEngineView(this);
    browser->setObjectName(QStringLiteral("WebBrowser1"));
    browser->hide();
    browser->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    m_reader = new WebPageReader(browser, this);
    m_walk = new BatchTracking(grid, context.data()->main(), settings, m_reader, this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // At least 1, so an empty grid gives the range 0..1 rather than 0..0, which QProgressBar draws
    // as a busy indicator.
    m_progress->setRange(0, qMax(1, grid.rowCount()));
    m_progress->setValue(0);
    m_failure = networkFailurePanel(this);

    auto* panel = new ButtonPanel(this);
    HoverButton* resume = panel->addButton(QStringLiteral("JX"), QStringLiteral("继 续(G)"));
    HoverButton* stop = panel->addButton(QStringLiteral("TZ"), QStringLiteral("停 止(S)"));
    HoverButton* quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"));
    panel->placeAtRight({resume, stop, quit}, ButtonPanel::kRightButtonsInset + 72);
    m_resume = resume;
    m_resume->setShortcut(QKeySequence(QStringLiteral("Alt+G")));
    // 继续 is offered only after a stall or a stop: showPanel() enables it and a successful
    // resumeWalk() disables it again.
    m_resume->setEnabled(false);
    stop->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    quit->setShortcut(QKeySequence(QStringLiteral("Alt+C")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->addWidget(m_progress);
    body->addWidget(m_failure);
    layout->addLayout(body, 1);
    layout->addWidget(panel);

    connect(stop, &QPushButton::clicked, this, &BatchTrackingDialog::stopWalk);
    connect(m_resume, &QPushButton::clicked, this, &BatchTrackingDialog::resumeWalk);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_walk, &BatchTracking::progress, this, [this](int row, int rows) {
        // The range is set again on every step because the walk reports its own total, which can
        // differ from the grid's count at construction.
        m_progress->setRange(0, qMax(1, rows));
        m_progress->setValue(row);
    });
    connect(m_walk, &BatchTracking::finished, this, &QDialog::accept);
    connect(m_walk, &BatchTracking::stalled, this, [this] { showPanel(m_walk->stallMessage()); });
    resize(420, 150);
}

void BatchTrackingDialog::run(AppContext& context, HistoryGridAccess& grid, QWidget* parent)
{
    // When no usable settings come back, no dialog opens.
    const std::optional<TrackingSettings> settings = usableTrackingSettings(context);
    if (!settings)
        return;
    BatchTrackingDialog dialog(context, grid, *settings, parent);
    dialog.exec();
}

void BatchTrackingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Guards against a second start when the dialog is shown again, for example after it has been
    // minimised and restored.
    if (!m_started) {
        m_started = true;
        m_walk->start();
    }
}

void BatchTrackingDialog::stopWalk()
{
    // Pressing stop while nothing runs does nothing, so a stall message already on the panel is
    // not overwritten.
    if (!m_walk->isRunning())
        return;
    m_walk->stop();
    showPanel(QStringLiteral("已停止在") + m_walk->rowText() + QStringLiteral("，按“继续”从这一行接着跟踪"));
}

void BatchTrackingDialog::resumeWalk()
{
    // When the walk refuses to resume, the panel and 继续 stay as they are, so the reason for the
    // halt stays in view.
    if (m_walk->resume()) {
        m_failure->hide();
        m_resume->setEnabled(false);
    }
}

void BatchTrackingDialog::showPanel(const QString& text)
{
    m_failure->setText(text);
    m_failure->setWordWrap(true);
    m_failure->show();
    m_resume->setEnabled(true);
}

void BatchTrackingDialog::done(int result)
{
    // Each way of closing passes here (退出, the close button, Escape, and accept after finished),
    // so the walk never goes on reading pages once the dialog is gone.
    m_walk->stop();
    QDialog::done(result);
}

} // namespace parvel
