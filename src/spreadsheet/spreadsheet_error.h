#pragma once

#include <QString>
#include <stdexcept>

namespace parvel {

// A workbook that cannot be read; the message is the text the user sees.
class SpreadsheetError : public std::runtime_error
{
public:
    explicit SpreadsheetError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The texts the readers give.
namespace spreadsheet_message {
inline QString damaged()
{
    return QStringLiteral("文件已损坏或不是Excel文件，不能读取");
}
inline QString passwordProtected()
{
    return QStringLiteral("工作簿设置了打开密码，请先在Excel中取消密码再导入");
}
inline QString tooLarge(qint64 limitMegabytes)
{
    return QStringLiteral("工作簿解压后超过%1MB，不能读取").arg(limitMegabytes);
}
inline QString cannotOpen(const QString& path)
{
    return QStringLiteral("打不开文件：%1").arg(path);
}
} // namespace spreadsheet_message

} // namespace parvel
