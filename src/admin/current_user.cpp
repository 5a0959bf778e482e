/*
 * Builds the status text for the user who has logged in.
 */
#include "admin/current_user.h"

#include "common/text_helpers.h"

namespace parvel {

QString statusUserText(const QString& name, const QString& code)
{
    return QStringLiteral("当前用户：") + padToWidth(name, 40) + code;
}

} // namespace parvel
