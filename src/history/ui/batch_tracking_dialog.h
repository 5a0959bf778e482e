#pragma once

#include "history/tracking_settings.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace parvel {

class AppContext;
class BatchTracking;
class HistoryGridAccess;
class WebPageReader;

// "批量跟踪": walks every unsigned waybill of the history grid, reads its tracking page in the
// hidden browser WebBrowser1 and signs off the delivered ones; the progress bar follows the
// rows, "停止" stops the walk, and the dialog closes itself after the last row. A tracking request
// that fails, or a page that does not load within the time-out, stalls the walk and shows Panel1
// with the row, its waybill number and the reason; after a stall or "停止" the panel says where
// the walk stands and "继续" goes on from that row.
class BatchTrackingDialog : public QDialog
{
    Q_OBJECT

public:
    BatchTrackingDialog(AppContext& context, HistoryGridAccess& grid, const TrackingSettings& settings,
                        QWidget* parent = nullptr);

    // Opens the dialog modally (the history window's "批量跟踪").
    static void run(AppContext& context, HistoryGridAccess& grid, QWidget* parent);

    BatchTracking* walk() const { return m_walk; }
    WebPageReader* pageReader() const { return m_reader; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void stopWalk();
    void resumeWalk();
    void showPanel(const QString& text);

    WebPageReader* m_reader = nullptr;
    BatchTracking* m_walk = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_resume = nullptr;
    bool m_started = false;
};

} // namespace parvel
