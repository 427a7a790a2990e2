#include "platform/core/Device.h"

#include <sys/utsname.h>

#include <atomic>

namespace core {
namespace {
std::shared_ptr<const DeviceProfile>& slot() {
    static std::shared_ptr<const DeviceProfile> p = std::make_shared<DeviceProfile>(DeviceProfile::phone());
    return p;
}

// The machine's own names, read once.
const utsname& machineNames() {
    static const utsname names = [] {
        utsname u{};
        if (uname(&u) != 0) u = utsname{};
        return u;
    }();
    return names;
}

DeviceProfile machineProfile() {
    DeviceProfile p;
    const utsname& u = machineNames();
    p.machine = u.machine[0] ? u.machine : "unknown";
    p.systemName = u.sysname[0] ? u.sysname : "unknown";
    p.systemVersion = u.release[0] ? u.release : "unknown";
    return p;
}
}  // namespace

DeviceProfile DeviceProfile::phone() { return machineProfile(); }

DeviceProfile DeviceProfile::tablet() {
    DeviceProfile p = machineProfile();
    p.idiom = Idiom::Tablet;
    p.screenWidth = 768;
    p.screenHeight = 1024;
    p.scale = 1;
    p.model = "Tablet";
    return p;
}

std::shared_ptr<const DeviceProfile> Device::profile() { return std::atomic_load(&slot()); }

void Device::configure(const DeviceProfile& profile) {
    std::atomic_store(&slot(), std::shared_ptr<const DeviceProfile>(std::make_shared<DeviceProfile>(profile)));
}

void Device::setOrientation(Orientation o) {
    auto p = *profile();
    p.orientation = o;
    configure(p);
}

}  // namespace core
