#include "sim/AudioFiles.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "sim/SimState.h"

namespace sim {
namespace {

constexpr int kMaxSeconds = 20 * 60;

// One MPEG-1 Layer III frame of silence: 32 kbit/s, 32 kHz, mono, no padding; 144 bytes with
// zero side information and zero main data, which every decoder plays as silence.
std::string silentMp3(int seconds) {
    std::string frame(144, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x18';
    frame[3] = '\xC0';
    int frames = seconds * 32000 / 1152 + 1;
    std::string out;
    out.reserve(frame.size() * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) out += frame;
    return out;
}

std::string encodeTone(int seconds, int frequency) {
    // Only integers reach the command line.
    std::string cmd = "ffmpeg -nostdin -v error -f lavfi -i sine=frequency=" + std::to_string(frequency) +
                      ":sample_rate=22050:duration=" + std::to_string(seconds) +
                      " -ac 1 -b:a 32k -f mp3 - 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[1 << 15];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    if (::pclose(pipe) != 0) return {};
    return out;
}

}  // namespace

std::string toneMp3(int seconds, int frequency) {
    seconds = std::clamp(seconds, 1, kMaxSeconds);
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::string> cache;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find({seconds, frequency}); it != cache.end()) return it->second;
    }
    std::string bytes = encodeTone(seconds, frequency);
    if (bytes.empty()) bytes = silentMp3(seconds);
    std::lock_guard lock(mutex);
    return cache.emplace(std::pair{seconds, frequency}, std::move(bytes)).first->second;
}

void serveAudioFile(SimState& state, std::int64_t aid, httplib::Response& res) {
    int seconds = 0;
    std::int64_t source = aid;
    {
        std::lock_guard lock(state.mutex);
        const Json* track = nullptr;
        for (const auto& t : state.world.collection("audio"))
            if (core::jsonInt64(t, "aid") == aid) track = &t;
        if (!track) {
            res.status = 404;
            res.set_content("No such track", "text/plain");
            return;
        }
        if (auto upload = core::jsonStringIf(*track, "upload_id")) {
            auto u = state.uploads.find(*upload);
            if (u != state.uploads.end()) {
                res.set_content(u->second.bytes, u->second.contentType.empty() ? "audio/mpeg" : u->second.contentType);
                return;
            }
        }
        seconds = core::jsonInt(*track, "duration", 30);
        if (const Json* from = core::jsonObjectIf(*track, "source")) source = core::jsonInt64(*from, "aid", aid);
    }
    // A copy plays what its source plays.
    res.set_content(toneMp3(seconds, 220 + static_cast<int>(source % 24) * 20), "audio/mpeg");
}

}  // namespace sim
