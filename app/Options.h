#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line of `tamor`.
struct Options {
    std::string service;      // --service URL; empty: run the embedded simulator
    std::string config;       // --config FILE
    std::string caFile;       // --ca-file FILE: an extra certificate authority to trust
    std::string dataDir;      // --data-dir DIR
    std::string idiom = "phone";           // --idiom phone|tablet
    std::string orientation = "portrait";  // --orientation portrait|landscape
    std::string snapshots;    // --snapshots DIR
    double runFor = -1;       // --run-for SECONDS; < 0: until a signal
    std::string username;     // --username
    std::string password;     // --password
    bool logout = false;      // --logout
    // --send "UID:TEXT": a message to send to member UID once the engine has started.
    std::optional<std::pair<std::int64_t, std::string>> send;
    // --upload-photo "UID:PATH": a picture to send to member UID as a message attachment.
    std::optional<std::pair<std::int64_t, std::string>> uploadPhoto;
    // --call UID: place a call to member UID once signed in, logging its state changes.
    std::optional<std::int64_t> call;
    // --media-server URL: the RTMP server the built-in simulator names for calls.
    std::string mediaServer;
    // --call-seconds N: hang the --call call up after N seconds of talking (0: leave it on).
    double callSeconds = 0;
    // --call-audio-in WAV / --call-audio-out WAV: a call's microphone read from a wave file and
    // what the call plays written to one, in place of the sound device.
    std::string callAudioIn;
    std::string callAudioOut;
    // --camera FORMAT:INPUT (once for each camera, back first): a call's cameras through that
    // FFmpeg input instead of the machine's own, e.g. "lavfi:testsrc2=size=352x288:rate=15".
    std::vector<std::pair<std::string, std::string>> cameras;
    // --comments "OWNER_POSTID": the wall post whose comments screen opens once signed in.
    std::optional<std::pair<std::int64_t, std::int64_t>> comments;
    // --play-audio AID: one of the member's tracks to play through the audio player.
    std::optional<std::int64_t> playAudio;
    // --window: open a desktop window even without a display named; --no-window: never.
    // Default: a window when a display is named (except on a tour).
    bool window = false;
    bool noWindow = false;
    int scale = 1;           // --scale 1|2: window pixels per point
    std::string tour;        // --tour DIR: play the tour, writing its pictures there, and exit
    std::string crawl;       // --crawl DIR: tap every control within reach, report there, and exit
    bool help = false;
};

// Parses argv. On a bad option returns nullopt and puts the reason in error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
