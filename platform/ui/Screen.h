#pragma once
// The screen, from the device profile: its bounds in portrait and its scale. Windows and the
// keyboard are laid out in the current interface orientation, whose bounds swap width and
// height in landscape.
#include "platform/core/Device.h"
#include "platform/ui/Types.h"

namespace ui {

class Screen {
public:
    static Screen& mainScreen();

    // Portrait bounds, whatever the orientation.
    Rect bounds() const;
    double scale() const;
    Rect boundsForInterfaceOrientation(core::Orientation o) const;
    Rect boundsForInterfaceOrientation() const;
    // The bounds in the current interface orientation without the status bar, when shown.
    Rect applicationFrame() const;
};

// The device's orientation as the accelerometer would report it, and the idiom.
class DeviceInfo {
public:
    static core::Orientation orientation() { return core::Device::orientation(); }
    static bool isTablet() { return core::Device::isTablet(); }
};

}  // namespace ui
