#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QTimer;

namespace parvel {

class PagedTableModel;

// The whole length of a grid's listing shown from a provisional count
// (PagedTableModel::startListing(total, false)): counted when the user pauses (kDelayMs after the
// listing) or uses the grid (any key in it; Ctrl+End above all needs the real length), whichever
// comes first. A failed count is logged and leaves the provisional length.
class DeferredLength : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDelayMs = 300;
    using Count = std::function<int()>;

    DeferredLength(PagedTableModel* model, QAbstractItemView* grid);

    // The listing just started provisionally is counted by `count`, later.
    void follow(Count count);
    // A listing of known length replaced it: nothing to count.
    void cancel();
    // Counts now when a count is waiting.
    void complete();
    bool isPending() const { return bool(m_count); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PagedTableModel* m_model;
    QAbstractItemView* m_grid;
    QTimer* m_timer;
    Count m_count;
};

} // namespace parvel
