#pragma once

#include "addressbook/contact_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

// One row of Btype or Ztype as the windows show it.
struct ContactRecord
{
    QString code;         // FLCode, the row key
    QString group;        // FLGroup, the parent group
    int position = 0;     // PaLi
    bool isGroup = false; // YN
    // Field 1..16 at index 0..15 (always 16 entries).
    QStringList fields = QStringList(ContactTable::kFieldCount);
    QString pinyin;
    // The quick-save group "00000" shown while it has members and no stored row stands for it
    // (see ContactStore): it can be opened, nothing else.
    bool isPseudoGroup = false;

    // Field n, 1-based as the columns are numbered (DW1 = field(1)).
    QString field(int n) const { return fields.value(n - 1); }
    void setField(int n, const QString& value)
    {
        if (n >= 1 && n <= ContactTable::kFieldCount)
            fields[n - 1] = value;
    }
    QString name() const { return field(1); }
};

// Where a listing stopped: the order is PaLi, FLCode, so the last row's pair continues it.
struct ContactCursor
{
    int position = 0;
    QString code;
    bool isValid() const { return !code.isEmpty(); }
};

// One page of a listing, for views that fetch lazily.
struct ContactPage
{
    QList<ContactRecord> rows;
    bool hasMore = false;
    // Hand this back to get the next page.
    ContactCursor next;
};

// The 16 fields an editor or a waybill hands in for a new or changed contact.
struct ContactFields
{
    QStringList values = QStringList(ContactTable::kFieldCount);

    QString field(int n) const { return values.value(n - 1); }
    void setField(int n, const QString& value)
    {
        if (n >= 1 && n <= ContactTable::kFieldCount)
            values[n - 1] = value;
    }
    static ContactFields of(const ContactRecord& record)
    {
        ContactFields fields;
        fields.values = record.fields;
        return fields;
    }
};

} // namespace parvel
