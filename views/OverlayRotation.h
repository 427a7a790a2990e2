#pragma once
// What the three overlays share when the status bar turns. The platform lays every window out
// in the interface orientation already, so an overlay follows the status bar by sizing its
// content to the turned screen rather than by rotating it; seen from inside the content the
// result is the same (a landscape content view is long side by short side).
#include <functional>

#include "platform/core/Device.h"
#include "platform/ui/Types.h"

namespace views {

// The status-bar orientation as the platform numbers it (1 portrait, 2 upside down, 3 and 4
// landscape).
int statusBarOrientationValue();

// The screen's bounds in the current status-bar orientation.
ui::Rect interfaceBounds();

// Runs the change with view animations switched off, restoring the previous setting after.
void withoutAnimations(const std::function<void()>& change);

// Calls follow whenever the application's status-bar frame changes, until removed by owner.
void observeStatusBarFrame(const void* owner, std::function<void()> follow);
void stopObservingStatusBarFrame(const void* owner);

}  // namespace views
