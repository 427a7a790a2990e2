#pragma once
// Overlay windows never keep the keyboard focus: once one becomes key, the application's
// first window (the main one) is made key and visible again.
#include "platform/ui/Window.h"

namespace views {

void returnKeyToFirstWindow(const ui::Window& overlay);

}  // namespace views
