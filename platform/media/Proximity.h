#pragma once
// The device's proximity sensor: while monitoring is on, a face near the screen turns it off.
// Here only the switch exists; a call turns it on while its camera is off.
#include <atomic>

namespace media {

class Proximity {
public:
    static bool monitoringEnabled() { return flag().load(); }
    static void setMonitoringEnabled(bool enabled) { flag() = enabled; }

private:
    static std::atomic<bool>& flag() {
        static std::atomic<bool> enabled{false};
        return enabled;
    }
};

}  // namespace media
