/*
 * Shows the tracking page of the history grid's current waybill in a web view. After the first
 * show, a single-shot timer calls request(). request() asks TrackingFetcher for a page address
 * built from that row's courier code and waybill number, and addressFetched() loads the answer if
 * it is an http or https URL. Each finished load runs a script that hides one frame, the paging
 * buttons call the page's fenye(), and signOff() writes the sign-off time to the database and the
 * grid. m_row keeps the row the page was opened for.
 */
#include "history/ui/tracking_dialog.h"

#include "db/data_module.h"
#include "db/sql_error.h"
#include "history/batch_tracking.h"
#include "history/courier_tracking_code.h"
#include "history/tracking_fetcher.h"
#include "history/ui/history_grid_access.h"
#include "history/ui/tracking_panels.h"
#include "history/ui/web_engine_setup.h"
#include "history/waybill_sign_off.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/tip_window.h"

#include <QLabel>
#include <QWebEngineView>
#include <QtDebug>

namespace parvel {

namespace {

const QString kHideFrame = QStringLiteral(
    "(function(){var e=document.getElementById('iframe880117_0');if(e){e.style.display='none';}})();");

} // namespace

TrackingDialog::TrackingDialog(AppContext& context, HistoryGridAccess& grid, const TrackingSettings& settings,
                               QWidget* parent)
    : QDialog(parent), m_context(context), m_grid(grid), m_settings(settings),
      m_fetcher(new TrackingFetcher(this))
{
    setObjectName(QStringLiteral("Fkdgz"));
    setWindowTitle(QStringLiteral("快递跟踪"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // Must run before the QWebEngineView is made, because it can change the Chromium flags the
    // engine starts with.
    prepareWebEngine();
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_failure = networkFailurePanel(this);

    auto* panel = new ButtonPanel(this);
    panel->setObjectName(QStringLiteral("DownPanel"));
    HoverButton* up = panel->addButton(QStringLiteral("UP"), QStringLiteral("上一页"));
    HoverButton* down = panel->addButton(QStringLiteral("DOWN"), QStringLiteral("下一页"));
    HoverButton* sign = panel->addButton(QStringLiteral("QS"), QStringLiteral("确认签收"));
    HoverButton* quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"));
    panel->placeAtRight({up, down, sign, quit}, ButtonPanel::kRightButtonsInset + 3 * 72);
    quit->setShortcut(QKeySequence(QStringLiteral("Alt+C")));

    connect(up, &QPushButton::clicked, this, [this] { runPageScript(QStringLiteral("fenye(1)")); });
    connect(down, &QPushButton::clicked, this, [this] { runPageScript(QStringLiteral("fenye(2)")); });
    connect(sign, &QPushButton::clicked, this, &TrackingDialog::signOff);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browser, &QWebEngineView::loadFinished, this, &TrackingDialog::pageLoaded);
    connect(m_fetcher, &TrackingFetcher::fetched, this, &TrackingDialog::addressFetched);
    // A failed fetch shows the failure panel over the view and blanks the view, so no earlier page
    // stays under the message.
    connect(m_fetcher, &TrackingFetcher::failed, this, [this] {
        m_failure->setText(tracking_message::networkFailure());
        m_failure->show();
        m_failure->raise();
        m_browser->setHtml(QString());
    });
    // One request per start, kStartDelayMs after the show; setStartDelay() can change the delay
    // before it fires.
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(kStartDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, &TrackingDialog::request);
    resize(kDesignWidth, kDesignHeight);
}

void TrackingDialog::run(AppContext& context, HistoryGridAccess& grid, QWidget* parent)
{
    // Without usable settings the user has already been shown the reason, and no dialog opens.
    const std::optional<TrackingSettings> settings = usableTrackingSettings(context);
    if (!settings)
        return;
    TrackingDialog dialog(context, grid, *settings, parent);
    dialog.exec();
}

void TrackingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Starts only while no row is taken and no start is pending, so a repeated show event does not
    // queue a second request.
    if (m_row < 0 && !m_startTimer.isActive())
        m_startTimer.start();
}

void TrackingDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    auto* panel = findChild<ButtonPanel*>(QStringLiteral("DownPanel"));
    // Laid out by hand: the panel along the bottom, the browser filling the space above it, and
    // the failure label 60 pixels high, centred on the browser area (panel at y 560 puts it at 250
    // to 310).
    panel->setGeometry(0, height() - panel->height(), width(), panel->height());
    m_browser->setGeometry(0, 0, width(), panel->y());
    m_failure->setGeometry(0, panel->y() / 2 - 30, width(), 60);
}

void TrackingDialog::request()
{
    m_row = m_grid.currentRow();
    if (m_row < 0 || !m_settings.problem().isEmpty())
        return;
    const QString code = courierTrackingCode(m_grid.cell(m_row, tracking_column::kTemplate));
    m_fetcher->fetch(m_settings.requestUrl(code, m_grid.cell(m_row, tracking_column::kWaybillNumber)));
}

void TrackingDialog::addressFetched(const QString& body)
{
    const QUrl address(body.trimmed());
    const QString scheme = address.scheme().toLower();
    // Anything but a valid http or https URL, such as an error text in the body, shows the
    // no-address message and loads nothing.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_failure->setText(tracking_message::noAddress());
        m_failure->show();
        m_failure->raise();
        return;
    }
    m_failure->hide();
    m_browser->load(address);
}

void TrackingDialog::pageLoaded(bool)
{
    // Runs whether or not the load succeeded; the script does nothing on a page without that
    // element.
    runPageScript(kHideFrame);
}

void TrackingDialog::runPageScript(const QString& script)
{
    // The page's own errors (no fenye() on it) stay in the page.
    m_browser->page()->runJavaScript(QStringLiteral("try{%1}catch(e){}").arg(script));
}

void TrackingDialog::signOff()
{
    if (m_row < 0)
        return;
    // The key comes from the row the page was opened for, not from whichever row the grid shows
    // now.
    const int key = m_grid.cell(m_row, tracking_column::kKey).toInt();
    try {
        const QDateTime written = WaybillSignOff(m_context.data()->main()).signNow(key);
        // Only a valid time updates the sign time and signed cells; the dialog closes either way
        // unless a SqlError is thrown.
        if (written.isValid()) {
            m_grid.setCell(m_row, tracking_column::kSignTime,
                           written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            m_grid.setCell(m_row, tracking_column::kSigned, QStringLiteral("已签收"));
        }
    } catch (const SqlError& error) {
        qWarning().noquote() << "tracking: waybill" << key << "not signed off:" << error.what();
        // On a database error the grid is left as it was and the dialog stays open.
        showTip(TipKind::Asterisk, QStringLiteral("签收不成功"));
        return;
    }
    accept();
}

} // namespace parvel
