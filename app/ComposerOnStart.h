#pragma once
#include <memory>

namespace ui {
class View;
}

namespace app {

// Installs the pickers the conversation screen's composer opens (those built so far) and the
// map screen that a tapped place opens.
void installChatPickers();
// Opens the map screen on a place, pushed beside the tapped view on the tablet and on the
// phone root's navigation.
void showPlaceOnMap(double latitude, double longitude, const std::shared_ptr<ui::View>& fromView);

}  // namespace app
