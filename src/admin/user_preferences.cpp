/*
 * Reads and writes the two user-editable positions of the configuration string. load replaces the
 * context's copy with the text stored in the main database. save checks the values into a copy and
 * writes that copy and a log row in one transaction. Only after commit does the copy become the
 * context's configuration, so a failed save leaves the running value unchanged.
 */
#include "admin/user_preferences.h"

#include "common/configuration_string.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/operation_log.h"

#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

QString orZero(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Surrounding spaces are dropped, so " 7 " is checked as 7.
    return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
}

} // namespace

UserPreferences::Values UserPreferences::load()
{
    m_context.configuration() = loadConfigurationString(m_context.data()->main());
    const ConfigurationString& configuration = m_context.configuration();
    return {configuration.field(1, 1).trimmed(), configuration.field(2, 2).trimmed()};
}

QString UserPreferences::apply(ConfigurationString& configuration, const QString& backupDays,
                               const QString& margin)
{
    const QChar days = orZero(backupDays).at(0);
    // Only the first character is tested; isDigit also accepts non-ASCII digits, and the > '9'
    // check rejects them because their code points lie above '9'.
    if (!days.isDigit() || days.unicode() > '9')
        return QStringLiteral("自动备份天数只能为0到9的数字");
    bool ok = false;
    const int marginValue = orZero(margin).toInt(&ok);
    if (!ok || marginValue < 0 || marginValue > 99)
        return QStringLiteral("边距微调只能为0到99的数字");
    configuration.setField(1, 1, QString(days));
    configuration.setLayoutMargin(marginValue);
    return {};
}

UserPreferences::Outcome UserPreferences::save(const QString& backupDays, const QString& margin)
{
    ConfigurationString changed = m_context.configuration();
    if (const QString refusal = apply(changed, backupDays, margin); !refusal.isEmpty())
        return Outcome::refused(refusal);
    const Database& main = m_context.data()->main();
    const QString text = changed.text();
    try {
        Transaction transaction(main);
        saveConfigurationString(main, changed);
        // The log row carries the new text in three 40-character pieces; mid gives shorter or
        // empty pieces for a shorter text.
        writeOperationLog(m_context, QStringLiteral("系统"), QStringLiteral("用户配置"),
                          {text.mid(0, 40), text.mid(40, 40), text.mid(80, 40)});
        transaction.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "preferences not saved:" << e.what();
        return Outcome::failed(QStringLiteral("保存不成功"));
    }
    m_context.configuration() = changed;
    return Outcome::ok();
}

} // namespace parvel
