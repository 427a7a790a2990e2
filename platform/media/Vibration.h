#pragma once
// The vibrator and the audio session's category. This machine has no vibrator: a vibration
// is counted (so callers and tests can see it happened) and does nothing else.
#include <string>

namespace media {

class Vibration {
public:
    static void vibrate();
    static int count();
    static void resetForTesting();
};

// The category of the process's audio session ("playback", "ambient", ...); recorded only.
class AudioSession {
public:
    static void setCategory(const std::string& category);
    static std::string category();
};

}  // namespace media
