#pragma once

#include "history/history_listing.h"
#include "shell/ui/page_rows.h"
#include "shell/ui/paged_table_model.h"

#include <QHash>
#include <memory>

namespace parvel {

// The grid of the history list: the 92 columns of HistoryColumns over a listing that is counted
// first and read a page at a time as the view shows it. An empty listing shows one empty row.
// The current row is painted in the highlight colours, every other row of the rest in the band
// colour. Cells a dialog sets (a sign-off) are kept by serial until the next listing.
class HistoryListModel : public PagedTableModel
{
    Q_OBJECT

public:
    explicit HistoryListModel(QObject* parent = nullptr);

    // Lists the waybills of `listing`, whose count is `total` (a provisional count of at least that
    // many when lengthKnown is false, see PagedTableModel::startListing).
    void load(std::shared_ptr<const HistoryListing> listing, int total, bool lengthKnown = true);
    const HistoryListing* listing() const { return m_listing.get(); }

    // The serial of a row; 0 for the empty row or a row not listed.
    int serial(int row) const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void setCurrentRow(int row);
    int currentRow() const { return m_currentRow; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A page could not be read (the server gone, say): said once, with the user's message. The
    // model then reads nothing more until the next load(), instead of asking again at every
    // repaint.
    void readFailed(const QString& message);

protected:
    int readRows(int page, const PageSeek& seek, int keep) override;
    QVariantList rowKey(int page, int index) const override;
    void dropPage(int page) override { m_rows.drop(page); }
    void clearRows() override;

private:
    const HistoryRow* rowAt(int row) const;

    std::shared_ptr<const HistoryListing> m_listing;
    PageRows<HistoryRow> m_rows;
    QHash<int, QHash<int, QString>> m_setCells; // serial -> column -> text
    int m_currentRow = -1;
    bool m_readFailed = false;
};

} // namespace parvel
