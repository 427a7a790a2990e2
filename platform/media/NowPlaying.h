#pragma once
// The information about what plays, and the remote-control events (media keys, the desktop's
// media controls). The desktop learns both through the session bus (SessionBusPlayer), whose
// commands come in through deliverRemoteControlEvent, which reposts each event as
// "mediaEventNotification" on the main thread, as the main window does. Every change of the
// information or of the playback state is posted as "nowPlayingDidChange" on the main thread.
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace media {

inline constexpr const char* kMediaEventNotification = "mediaEventNotification";
inline constexpr const char* kNowPlayingDidChangeNotification = "nowPlayingDidChange";

enum class PlaybackState { Stopped, Playing, Paused };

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

    // Both main thread.
    void setNowPlayingInfo(std::optional<NowPlayingInfo> info);
    void setPlaybackState(PlaybackState state);
    std::optional<NowPlayingInfo> nowPlayingInfo() const;
    PlaybackState playbackState() const;
    int updateCount() const;

    void beginReceivingRemoteControlEvents();
    bool isReceivingRemoteControlEvents() const;
    // Posts the event as "mediaEventNotification" when events are being received. Main thread.
    void deliverRemoteControlEvent(int type, int subtype);

    void resetForTesting();

private:
    mutable std::mutex mutex_;
    std::optional<NowPlayingInfo> info_;
    PlaybackState state_ = PlaybackState::Stopped;
    int updates_ = 0;
    bool receiving_ = false;
};

}  // namespace media
