#include "common/ini_file.h"

#include "common/gbk.h"

#include <QFile>
#include <QStringDecoder>

namespace parvel {
namespace {

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = gbk::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

IniFile IniFile::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取 %1：%2").arg(path, file.errorString());
        return {};
    }
    return parse(file.readAll(), error);
}

IniFile IniFile::parse(const QByteArray& bytes, QString* error)
{
    IniFile ini;
    QString section;
    const QStringList lines = decodeText(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) {
                if (error)
                    *error = QStringLiteral("第 %1 行的节名不完整：%2").arg(i + 1).arg(line);
                return {};
            }
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            if (error)
                *error = QStringLiteral("第 %1 行不是“键=值”的形式：%2").arg(i + 1).arg(line);
            return {};
        }
        ini.m_values.insert(id(section, line.left(equals).trimmed()), line.mid(equals + 1).trimmed());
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
    return section.toLower() + QLatin1Char('\x1f') + key.toLower();
}

} // namespace parvel
