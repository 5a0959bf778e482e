/*
 * Holds the run's shared state. The data pointer refers either to a module owned elsewhere or,
 * after adoptData, to one this context owns.
 */
#include "shell/app_context.h"

#include "db/data_module.h"

namespace parvel {

AppContext::AppContext(DataModule* data) : m_data(data) {}

AppContext::~AppContext() = default;

void AppContext::adoptData(std::unique_ptr<DataModule> data)
{
    m_ownedData = std::move(data);
    m_data = m_ownedData.get();
}

void AppContext::dropData()
{
    // The pointer is cleared before the owned module is destroyed, so data() never returns a
    // destroyed module.
    m_data = nullptr;
    m_ownedData.reset();
}

void AppContext::setCurrentUser(const QString& code, const QString& name)
{
    m_userCode = code;
    m_userName = name;
}

} // namespace parvel
