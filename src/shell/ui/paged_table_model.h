#pragma once

#include <QAbstractTableModel>

namespace parvel {

// A grid model over a long listing. The number of rows is known first (a count), so the view's
// scroll bar, Page Down and Ctrl+End cover the whole listing at once; rows are read a page at a
// time (keyset pages in list order, see KeysetPaging) when the view first asks for them. A
// subclass keeps the rows read so far and says what a cell shows.
class PagedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PagedTableModel(QObject* parent = nullptr);

    // The rows of the listing (read or not); with setShowsEmptyRow() an empty listing shows one
    // empty row.
    int rowCount(const QModelIndex& parent = {}) const override;
    int listedCount() const { return m_total; }

    // Reads pages until `row` is read; false when the listing ends before it.
    bool ensureLoaded(int row);
    void fetchAll();

protected:
    void setShowsEmptyRow(bool on) { m_showsEmptyRow = on; }
    // Starts a listing of `total` rows: forgets the rows read (clearRows()) and resets the view.
    void startListing(int total);

    // The subclass's rows read so far.
    virtual int loadedRowCount() const = 0;
    // Reads the next page of the listing onto the rows read; false when none was left.
    virtual bool readNextPage() = 0;
    virtual void clearRows() = 0;

private:
    // Another desk may have added or removed rows since the count: the length follows the rows
    // that really came, once the painting that read them is over.
    void scheduleLengthCheck();
    void matchLengthToRows();

    int m_total = 0;
    bool m_ended = false;
    bool m_showsEmptyRow = false;
    bool m_checkScheduled = false;
};

} // namespace parvel
