#include "platform/core/Device.h"

#include <atomic>

namespace core {
namespace {
std::shared_ptr<const DeviceProfile>& slot() {
    static std::shared_ptr<const DeviceProfile> p = std::make_shared<DeviceProfile>(DeviceProfile::phone());
    return p;
}
}  // namespace

DeviceProfile DeviceProfile::phone() { return DeviceProfile{}; }

DeviceProfile DeviceProfile::tablet() {
    DeviceProfile p;
    p.idiom = Idiom::Tablet;
    p.screenWidth = 768;
    p.screenHeight = 1024;
    p.scale = 1;
    p.model = "iPad";
    p.machine = "iPad2,1";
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
