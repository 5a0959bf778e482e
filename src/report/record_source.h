#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace parvel {

// The records a master-data band repeats over, read by field name.
class RecordSource
{
public:
    virtual ~RecordSource() = default;
    virtual int count() const = 0;
    // The field's value in record `row`; invalid when the source has no such field.
    virtual QVariant value(int row, const QString& field) const = 0;
};

// Records held in memory, one hash of field values each.
class RecordList : public RecordSource
{
public:
    RecordList() = default;
    explicit RecordList(QList<QHash<QString, QVariant>> records) : m_records(std::move(records)) {}

    void append(QHash<QString, QVariant> record) { m_records.append(std::move(record)); }
    int count() const override { return int(m_records.size()); }
    QVariant value(int row, const QString& field) const override
    {
        return row >= 0 && row < m_records.size() ? m_records.at(row).value(field) : QVariant();
    }

private:
    QList<QHash<QString, QVariant>> m_records;
};

// Record sources by the name bands refer to ("表格行数据" ...). Not owned.
using RecordSources = QHash<QString, const RecordSource*>;

} // namespace parvel
