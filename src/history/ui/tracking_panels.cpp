#include "history/ui/tracking_panels.h"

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
    auto* panel = new QLabel(QStringLiteral("网络连接失败，请检查网络连接"), parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setStyleSheet(QStringLiteral("background:#FFF3C4;color:#C00000;font-size:12pt;"));
    panel->hide();
    return panel;
}

} // namespace parvel
