#pragma once

#include "history/tracking_settings.h"

#include <optional>

class QLabel;
class QWidget;

namespace parvel {

class AppContext;

// What both tracking dialogs share: the settings of the run's connect.ini when requests can be
// sent (otherwise the user is told why and nothing is sent), and Panel1, the hidden network
// failure message.
std::optional<TrackingSettings> usableTrackingSettings(const AppContext& context);
QLabel* networkFailurePanel(QWidget* parent);

} // namespace parvel
