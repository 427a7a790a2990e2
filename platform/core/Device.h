#pragma once
#include <memory>
#include <string>

namespace core {

enum class Idiom { Phone, Tablet };
enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline bool isLandscape(Orientation o) {
    return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
}

// What the client knows of the device it runs as. Set once at start (from the command line,
// or by a test); readable from any thread, since layout runs off the main thread.
struct DeviceProfile {
    Idiom idiom = Idiom::Phone;
    Orientation orientation = Orientation::Portrait;
    // Screen size in points, portrait: phone 320 x 480, tablet 768 x 1024.
    double screenWidth = 320;
    double screenHeight = 480;
    double scale = 2;
    // What the client reports about itself (request headers, statistics, device registration):
    // the machine it runs on as uname names it, and as the model the idiom it behaves as.
    std::string model = "Phone";    // "Phone" or "Tablet"
    std::string machine;            // the hardware (uname's machine, e.g. "x86_64")
    std::string systemName;         // the operating system (uname's sysname, e.g. "Linux")
    std::string systemVersion;      // its release (uname's release)
    // The generation of the platform layer whose behaviour the screens follow where it changed
    // from one generation to the next (layout forwarding, old layouts): the newest they know.
    std::string platformVersion = "6.1";

    static DeviceProfile phone();
    static DeviceProfile tablet();
};

class Device {
public:
    static std::shared_ptr<const DeviceProfile> profile();
    static void configure(const DeviceProfile& profile);
    static bool isTablet() { return profile()->idiom == Idiom::Tablet; }
    static Orientation orientation() { return profile()->orientation; }
    // Changes only the interface orientation (rotation).
    static void setOrientation(Orientation o);
};

}  // namespace core
