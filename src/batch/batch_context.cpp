/*
 * Gives batch commands their databases and their stderr messages. mainDatabase reads the
 * connection settings on its first call, opens a DataModule seeded with the demo template and
 * keeps it, so later calls reuse the same databases. Progress prints a line only when the whole
 * percentage changes.
 */
#include "batch/batch_context.h"

#include "common/connect_ini.h"
#include "db/data_module.h"
#include "waybill/demo_template.h"

#include <cstdio>

namespace parvel {
namespace {

// Ten minutes, applied to both the main and the config database.
constexpr int kLockWaitSeconds = 600;

} // namespace

BatchContext::BatchContext(AppHome home) : m_home(std::move(home)) {}

BatchContext::~BatchContext() = default;

Database* BatchContext::mainDatabase()
{
    if (m_data)
        return &m_data->main();
    ConnectIni ini = ConnectIni::read(m_home.connectIni(), m_home.dataDir());
    if (!ini.error.isEmpty()) {
        // A failed open keeps nothing, so a later call reads the settings and tries again.
        message(ini.error);
        return nullptr;
    }
    // Nobody waits at a window: a run that finds another desk saving waits its turn longer.
    for (ConnectionSettings* settings : {&ini.mainDatabase, &ini.configDatabase})
        settings->lockWaitSeconds = kLockWaitSeconds;
    auto data = std::make_unique<DataModule>(m_home, ini, &addDemoTemplate);
    if (!data->open()) {
        message(data->failureMessage());
        return nullptr;
    }
    m_data = std::move(data);
    return &m_data->main();
}

QString BatchContext::operatorName()
{
    // USER is tried first, then USERNAME; when both are empty the name is just the prefix.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("批处理:") + user;
}

void BatchContext::message(const QString& line) const
{
    // Flushed at once so each line appears as soon as it is written.
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void BatchContext::Progress::step(int done)
{
    if (!m_shown || m_total <= 0)
        return;
    // The qint64 product keeps done * 100 from overflowing; with a total of 3, steps 1, 2, 3 print
    // 33%, 66% and 100%.
    const int percent = int(qint64(done) * 100 / m_total);
    if (percent == m_reported)
        return;
    m_reported = percent;
    m_context.message(QStringLiteral("%1：%2/%3（%4%）").arg(m_what).arg(done).arg(m_total).arg(percent));
}

} // namespace parvel
