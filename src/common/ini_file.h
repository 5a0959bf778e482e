#pragma once

#include <QHash>
#include <QString>

namespace parvel {

// A Windows-style INI file: sections and keys are matched without regard to letter case, and
// each line may be UTF-8 or GBK (what Windows editors of the desk write). A ";" or "#" at the start
// of a line, or after a blank inside a value, starts a comment. QSettings reads neither GBK nor
// reports which line is broken, hence this small reader.
class IniFile
{
public:
    // Reads the file; a missing file gives an empty IniFile and no error.
    static IniFile read(const QString& path, QString* error);
    static IniFile parse(const QByteArray& bytes, QString* error);

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool contains(const QString& section, const QString& key) const;

private:
    static QString id(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
};

} // namespace parvel
