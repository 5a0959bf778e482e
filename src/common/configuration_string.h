#pragma once

#include <QDate>
#include <QString>

namespace parvel {

// The settings text kept in CONF.Configured: fixed-position fields, counted from 1. A writer
// changes only its own field and keeps every other position as it was.
class ConfigurationString
{
public:
    static constexpr int kLength = 41;

    ConfigurationString() = default;
    explicit ConfigurationString(const QString& text) : m_text(text) {}

    QString text() const { return m_text; }

    // Positions first..first+length-1 (1-based); blanks where the text is shorter.
    QString field(int first, int length) const;
    // Writes value into the field, cut or filled with blanks to the field's length.
    void setField(int first, int length, const QString& value);

    // Position 1: days without a backup before the exit reminder; 0 switches it off.
    int backupDays() const;
    void setBackupDays(int days);
    // Positions 2-3: "00".."99"; 50 leaves window layouts as designed.
    int layoutMargin() const;
    void setLayoutMargin(int margin);
    // Positions 21-25: "KDDDY" in a database of this program.
    QString kindMarker() const { return field(21, 5).trimmed(); }
    void setKindMarker(const QString& marker) { setField(21, 5, marker); }
    // Positions 26-33: database version "yyyymmdd".
    QString databaseVersion() const { return field(26, 8).trimmed(); }
    void setDatabaseVersion(const QString& version) { setField(26, 8, version); }
    // Positions 34-41: next refresh date of the login banner, "yyyymmdd".
    QDate bannerRefreshDate() const;
    void setBannerRefreshDate(const QDate& date);

private:
    QString m_text;
};

} // namespace parvel
