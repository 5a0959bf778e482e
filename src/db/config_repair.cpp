/*
 * Probes the configuration database with a trivial statement and, only when that fails, replays a
 * repair script one line at a time. Each line's outcome is counted in RepairOutcome. The script is
 * decoded as UTF-8 first and as GBK otherwise. Lines that attach or detach a database are counted
 * as skipped and never executed.
 */
#include "db/config_repair.h"

#include "common/gbk.h"
#include "db/database.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtDebug>

namespace parvel {
namespace {

QStringList scriptLines(const QByteArray& bytes)
{
    // With a stateless decoder, any invalid sequence sets hasError, and then the whole file is
    // decoded again as GBK.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = gbk::decode(bytes);
    // Split on LF only; a trailing CR is removed later by trimmed(). A statement written across
    // several lines runs as separate pieces.
    return text.split(QLatin1Char('\n'));
}

// ATTACH would open the main database (or any file) under this connection, and let the script
// read or delete its rows. The words are refused wherever they stand in the line.
bool reachesOtherDatabases(const QString& line)
{
    // Word boundaries keep a name such as ATTACHMENT from matching, but the words also match
    // inside strings and comments.
    static const QRegularExpression attach(QStringLiteral("\\b(ATTACH|DETACH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return attach.match(line).hasMatch();
}

} // namespace

bool configurationNeedsRepair(const Database& config)
{
    // Any failure of the probe counts as needing repair.
    return !config.tryExec(QStringLiteral("SELECT 11"));
}

RepairOutcome repairConfigurationDatabase(const Database& config, const QString& scriptPath)
{
    if (!configurationNeedsRepair(config))
        return {};
    return runRepairScript(config, scriptPath);
}

RepairOutcome runRepairScript(const Database& config, const QString& scriptPath)
{
    RepairOutcome outcome;
    outcome.needed = true;
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        outcome.scriptMissing = true;
        qWarning().noquote() << "configuration repair script not readable:" << scriptPath;
        return outcome;
    }
    for (const QString& raw : scriptLines(script.readAll())) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (reachesOtherDatabases(line)) {
            ++outcome.statementsSkipped;
            qWarning().noquote() << "configuration repair: line skipped, it attaches a database:" << line;
            continue;
        }
        // Each line is executed on its own, and a failure does not stop the lines after it.
        if (config.tryExec(line))
            ++outcome.statementsRun;
        else
            ++outcome.statementsFailed;
    }
    return outcome;
}

} // namespace parvel
