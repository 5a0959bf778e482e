#include "shell/app_context.h"

namespace parvel {

void AppContext::setCurrentUser(const QString& code, const QString& name)
{
    m_userCode = code;
    m_userName = name;
}

} // namespace parvel
