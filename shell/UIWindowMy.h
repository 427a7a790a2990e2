#pragma once
// The main window. Remote-control commands it receives (play, pause, next, previous from the
// lock screen or a headset) go out at once as "mediaEventNotification" with the event as
// object, for the audio player.
#include <memory>

#include "platform/core/Object.h"
#include "platform/ui/Window.h"

inline constexpr const char* kMediaEventNotification = "mediaEventNotification";

class UIWindowMy : public ui::Window {
public:
    using ui::Window::Window;
    void remoteControlReceivedWithEvent(const std::shared_ptr<core::Object>& event);
};
