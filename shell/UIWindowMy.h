#pragma once
// The main window. Remote-control commands it receives (play, pause, next, previous from the
// lock screen or a headset) go out at once as "mediaEventNotification" with the event as
// object, for the audio player. Over whichever root it shows, it spins the network activity
// indicator at the status bar's place while the application's indicator is on.
#include <memory>

#include "platform/core/Object.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Window.h"

inline constexpr const char* kMediaEventNotification = "mediaEventNotification";

class UIWindowMy : public ui::Window {
public:
    UIWindowMy();
    explicit UIWindowMy(const ui::Rect& frame);
    ~UIWindowMy() override;
    void remoteControlReceivedWithEvent(const std::shared_ptr<core::Object>& event);

    const std::shared_ptr<ui::ActivityIndicator>& networkActivityIndicator() const { return networkActivity_; }
    void layoutSubviews() override;

private:
    void networkActivityChanged();
    std::shared_ptr<ui::ActivityIndicator> networkActivity_;
};
