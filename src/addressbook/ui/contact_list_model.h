#pragma once

#include "addressbook/contact_record.h"
#include "addressbook/contact_table.h"
#include "shell/ui/page_rows.h"
#include "shell/ui/paged_table_model.h"

#include <QFontMetrics>
#include <QList>
#include <QStringList>
#include <QVector>
#include <functional>

namespace parvel {

// The grid of the contact list and picker windows: column 0 the row number ("->" after it for
// groups), columns 1-16 the fields, 17 "拼音码" and, in the list window, 18 the move tick. The
// listing's length is counted first; rows come a page at a time from a page source as the view
// shows them (PagedTableModel). An empty listing shows one empty row without a key. A tick or a
// move is an edit of the whole listing: from then on every page is read and kept.
class ContactListModel : public PagedTableModel
{
    Q_OBJECT

public:
    // The rows a page read asks for (ContactStore::membersAt, searchAt).
    using PageSource = std::function<QList<ContactRecord>(const PageSeek& seek)>;

    static constexpr int kRowNumberColumn = 0;
    static constexpr int kPinyinColumn = 17;
    static constexpr int kMoveColumn = 18;

    // The row number and the name stay in view when the grid scrolls sideways.
    static constexpr int kFrozenColumns = 2;
    static constexpr int kMobileColumn = 9;
    static constexpr int kPhoneColumn = 10;

    ContactListModel(const ContactTable& table, bool withMoveTicks, QObject* parent = nullptr);

    // The grid's column widths until the user changes them; the mobile and phone columns show
    // an 11-digit number whole in the grid's font.
    static QVector<int> designWidths(const QFontMetrics& metrics, bool withMoveTicks);

    // Empties the grid and lists `source`, which holds `total` rows (its count; at least that
    // many when lengthKnown is false, see PagedTableModel::startListing).
    void load(PageSource source, int total, bool lengthKnown = true);
    // Row of the record with this key, fetching further pages as needed; -1 when not listed.
    int rowOfKey(const QString& key);

    // Data columns 16 and 17 right-aligned (the recipient picker).
    void setRightAlignTail(bool on) { m_rightAlignTail = on; }

    QString key(int row) const;
    const ContactRecord* record(int row) const;
    bool isGroupRow(int row) const;
    QString rowNumberText(int row) const;
    // Keys of every listed record in grid order (all pages).
    QStringList keysInOrder();
    // Keys of the ticked rows, top to bottom.
    QStringList tickedKeys() const;
    bool anyRowTicked() const { return !tickedKeys().isEmpty(); }
    // Moves one row to another place (drag by the row-number cell); the row keeps its number.
    bool moveRecord(int from, int to);
    // Row numbers become the plain positions again (1.., "->" for groups).
    void renumber();
    void setCurrentRow(int row);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    int readRows(int page, const PageSeek& seek, int keep) override;
    QVariantList rowKey(int page, int index) const override;
    void dropPage(int page) override { m_rows.drop(page); }
    void clearRows() override;

private:
    struct Row
    {
        ContactRecord record;
        int number = 0;
        bool ticked = false;
    };
    QString cellText(const Row& row, int column) const;
    const Row* rowAt(int row) const;
    Row* heldRow(int row) { return m_rows.at(row / pageRows(), row % pageRows()); }

    const ContactTable& m_table;
    QStringList m_headers;
    bool m_withMoveTicks;
    bool m_rightAlignTail = false;
    PageSource m_source;
    PageRows<Row> m_rows;
    int m_currentRow = -1;
};

} // namespace parvel
