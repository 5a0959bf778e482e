/*
 * Defers counting a grid's whole listing. follow stores one count function and restarts a
 * single-shot timer. complete runs the stored count once, when the timer fires or a key is pressed
 * in the grid, and hands the result to the model's setKnownLength. cancel drops a waiting count
 * and stops the timer.
 */
#include "shell/ui/deferred_length.h"

#include "shell/ui/paged_table_model.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>
#include <QtDebug>

namespace parvel {

DeferredLength::DeferredLength(PagedTableModel* model, QAbstractItemView* grid)
    : QObject(grid), m_model(model), m_grid(grid), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DeferredLength::complete);
    m_grid->installEventFilter(this);
}

void DeferredLength::follow(Count count)
{
    m_count = std::move(count);
    // A second follow before the timer fires replaces the count and restarts the full delay.
    m_timer->start(kDelayMs);
}

void DeferredLength::cancel()
{
    m_count = {};
    m_timer->stop();
}

void DeferredLength::complete()
{
    if (!m_count)
        return;
    // The count is taken out and the state cleared before it runs, so a later key press or timeout
    // finds nothing and each count runs once, even when it throws.
    const Count count = std::move(m_count);
    cancel();
    try {
        m_model->setKnownLength(count());
    } catch (const std::exception& e) {
        // The rows already shown stay; reads forward still lengthen the listing.
        qWarning().noquote() << "listing not counted:" << e.what();
    }
}

bool DeferredLength::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the key before the grid handles it, so Ctrl+End already meets the counted
    // length; returning false lets the key through.
    if (watched == m_grid && event->type() == QEvent::KeyPress)
        complete();
    return false;
}

} // namespace parvel
