#pragma once

#include "addressbook/contact_record.h"
#include "addressbook/contact_table.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

namespace parvel {

// The grid of the contact list and picker windows: column 0 the row number ("->" after it for
// groups), columns 1-16 the fields, 17 "拼音码" and, in the list window, 18 the move tick. Rows
// come a page at a time from a page source, so a large group or search fills as the user
// scrolls. An empty listing shows one empty row without a key.
class ContactListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using PageSource = std::function<ContactPage(const ContactCursor& after)>;

    static constexpr int kRowNumberColumn = 0;
    static constexpr int kPinyinColumn = 17;
    static constexpr int kMoveColumn = 18;

    ContactListModel(const ContactTable& table, bool withMoveTicks, QObject* parent = nullptr);

    // Empties the grid and lists the first page of `source`.
    void load(PageSource source);
    void fetchAll();
    // Row of the record with this key, fetching further pages as needed; -1 when not listed.
    int rowOfKey(const QString& key);

    // Data columns 16 and 17 right-aligned (the recipient picker).
    void setRightAlignTail(bool on) { m_rightAlignTail = on; }

    int recordCount() const { return int(m_rows.size()); }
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Row
    {
        ContactRecord record;
        int number = 0;
        bool ticked = false;
    };
    QString cellText(const Row& row, int column) const;
    void appendPage(const ContactPage& page);

    const ContactTable& m_table;
    QStringList m_headers;
    bool m_withMoveTicks;
    bool m_rightAlignTail = false;
    PageSource m_source;
    ContactCursor m_next;
    bool m_hasMore = false;
    QList<Row> m_rows;
    int m_currentRow = -1;
};

} // namespace parvel
