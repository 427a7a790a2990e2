#pragma once
// The player as the desktop's media controls and media keys know players: an object on the
// session bus under the well-known name "org.mpris.MediaPlayer2.<name>" (or, when another
// copy of the program holds it, "<...>.instance<pid>"), path /org/mpris/MediaPlayer2, with the
// interfaces org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player.
//
// It shows what NowPlayingCenter holds (the track's title and artist, playing or paused) and
// announces each change; Play, Pause, PlayPause, Stop, Next and Previous from the bus become
// remote-control events of NowPlayingCenter, so whoever plays reacts as to a headset button.
// Play while playing and Pause while paused do nothing.
//
// Main thread only: the bus's calls are dispatched from the main run loop (no thread of ours).
#include <memory>
#include <string>

namespace media {

class SessionBusPlayer {
public:
    // Connects to the bus at busAddress (empty: the session bus of the environment, as
    // DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus name it) and publishes the player under
    // name. Null when there is no bus to reach or the name cannot be had: the reason is logged
    // once per process and the program goes on without desktop controls.
    static std::unique_ptr<SessionBusPlayer> start(const std::string& name, const std::string& identity,
                                                   const std::string& busAddress = {});
    ~SessionBusPlayer();
    SessionBusPlayer(const SessionBusPlayer&) = delete;
    SessionBusPlayer& operator=(const SessionBusPlayer&) = delete;

    // The well-known name held on the bus.
    const std::string& busName() const;

    struct Impl;

private:
    explicit SessionBusPlayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace media
