/*
 * Two helpers the tracking dialogs share: a settings check that shows any problem as a tip and
 * returns nothing, and the hidden failure label.
 */
#include "history/ui/tracking_panels.h"

#include "history/tracking_settings.h"
#include "shell/app_context.h"
#include "shell/ui/tip_window.h"

#include <QLabel>

namespace parvel {

std::optional<TrackingSettings> usableTrackingSettings(const AppContext& context)
{
    const TrackingSettings settings = TrackingSettings::read(context.home().connectIni());
    if (!settings.problem().isEmpty()) {
        showTip(TipKind::Asterisk, settings.problem());
        return std::nullopt;
    }
    return settings;
}

QLabel* networkFailurePanel(QWidget* parent)
{
    auto* panel = new QLabel(tracking_message::networkFailure(), parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setStyleSheet(QStringLiteral("background:#FFF3C4;color:#C00000;font-size:12pt;"));
    // Stays hidden until a failure; the caller positions, shows and raises it.
    panel->hide();
    return panel;
}

} // namespace parvel
