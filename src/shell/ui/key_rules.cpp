/*
 * Two tests for the key filters of boxes that take only some characters. One lets movement and
 * editing keys through; the other checks the typed character against an allowed set.
 */
#include "shell/ui/key_rules.h"

#include <QKeyEvent>

namespace parvel {

bool isEditingKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool typesOneOf(const QKeyEvent* key, QStringView allowed)
{
    const QString text = key->text();
    // Keys with no text, such as arrows, or with several characters fail the size test.
    return text.size() == 1 && allowed.contains(text.at(0)) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace parvel
