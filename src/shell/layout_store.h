#pragma once

#include "shell/layout_row.h"

#include <QString>

namespace parvel {

class Database;

// Reads and writes window layouts in Bill_Col of the configuration database, one row per
// window key (BillName).
class LayoutStore
{
public:
    explicit LayoutStore(const Database& config) : m_config(config) {}

    // Makes sure the key has a row (a new row holds only its key; the rest takes the defaults).
    void ensureLayoutRow(const QString& billName) const;
    // The key's row, created first when missing.
    LayoutRow read(const QString& billName) const;
    // Writes what the window changed since it read the row.
    void write(LayoutRow& row) const;

    // The header menu's two immediate updates: hiding stores width 0; showing stores and
    // returns the width the column gets back (7 pixels per GBK byte of its header caption).
    void hideColumn(const QString& billName, int column) const;
    int showColumn(const QString& billName, int column, const QString& headerCaption) const;
    static int shownColumnWidth(const QString& headerCaption);

private:
    void setSlotNow(const QString& billName, int column, int value) const;

    const Database& m_config;
};

} // namespace parvel
