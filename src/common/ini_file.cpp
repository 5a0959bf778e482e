/*
 * Reads an INI file into a case-insensitive map of section and key to value. Bytes are split into
 * lines and each line is decoded by itself, as UTF-8 when valid and GBK otherwise; parse then
 * walks the lines keeping the current section, and read only adds opening the file.
 */
#include "common/ini_file.h"

#include "common/file_failure.h"
#include "common/gbk.h"

#include <QFile>
#include <QStringDecoder>

namespace parvel {
namespace {

// Each line on its own: a UTF-8 file edited once with a GBK editor keeps its UTF-8 lines.
QString decodeLine(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless, so a bad byte in one line cannot affect the next decoder state; each line gets a
    // fresh decoder anyway.
    const QString text = utf8.decode(line);
    return utf8.hasError() ? gbk::decode(line) : text;
}

QStringList decodeLines(const QByteArray& bytes)
{
    QStringList lines;
    // Only "\n" splits lines; a "\r" left at a line's end is removed by trimmed() in parse.
    for (const QByteArray& line : bytes.split('\n'))
        lines << decodeLine(line);
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    return lines;
}

// A ";" or "#" that starts the value or follows a blank begins a comment ("Port=5432 ; test");
// one inside a word ("Title=A;B") is part of the value.
QString withoutComment(const QString& value)
{
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // For "Port=5432 ; test" the ";" follows a blank and the value becomes "5432"; in
        // "Title=A;B" it follows "A" and stays.
        if ((c == QLatin1Char(';') || c == QLatin1Char('#')) && (i == 0 || value.at(i - 1).isSpace()))
            return value.left(i).trimmed();
    }
    return value.trimmed();
}

} // namespace

IniFile IniFile::read(const QString& path, QString* error)
{
    QFile file(path);
    // A missing file is not an error: the caller gets an empty IniFile with error untouched.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取 %1：%2").arg(path, fileReadFailure(path, file));
        return {};
    }
    return parse(file.readAll(), error);
}

IniFile IniFile::parse(const QByteArray& bytes, QString* error)
{
    IniFile ini;
    QString section;
    const QStringList lines = decodeLines(bytes);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any broken line ends the parse with an empty IniFile, so the caller sees none of the
            // keys read before it.
            if (!line.endsWith(QLatin1Char(']'))) {
                if (error)
                    *error = QStringLiteral("第 %1 行的节名不完整：%2").arg(i + 1).arg(line);
                return {};
            }
            // Keys before the first section header go under the empty section name.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // A line without "=" or with nothing before it ("=x") is an error; 0 means an empty key.
        if (equals <= 0) {
            if (error)
                *error = QStringLiteral("第 %1 行不是“键=值”的形式：%2").arg(i + 1).arg(line);
            return {};
        }
        // A key repeated in a section keeps its last value.
        ini.m_values.insert(id(section, line.left(equals).trimmed()), withoutComment(line.mid(equals + 1)));
    }
    return ini;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    return m_values.value(id(section, key), fallback);
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return m_values.contains(id(section, key));
}

QString IniFile::id(const QString& section, const QString& key)
{
    // The 0x1f separator keeps section "a" with key "bc" apart from section "ab" with key "c".
    return section.toLower() + QLatin1Char('\x1f') + key.toLower();
}

} // namespace parvel
