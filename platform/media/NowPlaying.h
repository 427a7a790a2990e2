#pragma once
// The lock-screen information about what plays, and the remote-control events (headset
// buttons, lock-screen controls). This machine has neither a lock screen nor remote controls:
// the information is kept for whoever wants to show or check it, and events come in through
// deliverRemoteControlEvent (from a test, or a media-key handler), which reposts each event as
// "mediaEventNotification" on the main thread, as the main window does.
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace media {

inline constexpr const char* kMediaEventNotification = "mediaEventNotification";

struct NowPlayingInfo {
    std::string artist;
    std::string title;
    std::optional<std::string> lyrics;
    bool hasArtwork = false;
    bool operator==(const NowPlayingInfo&) const = default;
};

// The object of "mediaEventNotification".
class RemoteControlEvent : public core::Object {
public:
    enum Type { Touches = 0, Motion = 1, RemoteControl = 2 };
    enum Subtype {
        None = 0,
        Play = 100,
        Pause = 101,
        Stop = 102,
        TogglePlayPause = 103,
        NextTrack = 104,
        PreviousTrack = 105,
    };
    RemoteControlEvent(int type, int subtype) : type(type), subtype(subtype) {}
    int type;
    int subtype;
};

class NowPlayingCenter {
public:
    static NowPlayingCenter& defaultCenter();

    void setNowPlayingInfo(std::optional<NowPlayingInfo> info);
    std::optional<NowPlayingInfo> nowPlayingInfo() const;
    int updateCount() const;

    void beginReceivingRemoteControlEvents();
    bool isReceivingRemoteControlEvents() const;
    // Posts the event as "mediaEventNotification" when events are being received. Main thread.
    void deliverRemoteControlEvent(int type, int subtype);

    void resetForTesting();

private:
    mutable std::mutex mutex_;
    std::optional<NowPlayingInfo> info_;
    int updates_ = 0;
    bool receiving_ = false;
};

}  // namespace media
