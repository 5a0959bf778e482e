#pragma once

#include "history/tracking_settings.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QWebEngineView;

namespace parvel {

class AppContext;
class HistoryGridAccess;
class HoverButton;
class TrackingFetcher;

// "快递跟踪": shows the tracking page of the history grid's current waybill, pages through it
// and signs the waybill off on request ("确认签收").
class TrackingDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 900;
    static constexpr int kDesignHeight = 620;
    static constexpr int kStartDelayMs = 1000;

    TrackingDialog(AppContext& context, HistoryGridAccess& grid, const TrackingSettings& settings,
                   QWidget* parent = nullptr);

    // Opens the dialog modally for the grid's current row (the history window's "快递跟踪").
    static void run(AppContext& context, HistoryGridAccess& grid, QWidget* parent);

    void setStartDelay(int ms) { m_startTimer.setInterval(ms); }
    QWebEngineView* browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void request();
    void addressFetched(const QString& body);
    void pageLoaded(bool ok);
    void runPageScript(const QString& script);
    void signOff();

    AppContext& m_context;
    HistoryGridAccess& m_grid;
    TrackingSettings m_settings;
    QWebEngineView* m_browser = nullptr;
    QLabel* m_failure = nullptr;
    TrackingFetcher* m_fetcher = nullptr;
    QTimer m_startTimer;
    int m_row = -1;
};

} // namespace parvel
