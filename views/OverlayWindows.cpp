#include "views/OverlayWindows.h"

#include "platform/ui/Application.h"

namespace views {

void returnKeyToFirstWindow(const ui::Window& overlay) {
    // Every window in the list is visible already; showing it again would only reorder the
    // list, and two overlays would then hand the key back and forth for ever.
    static bool handing = false;
    if (handing) return;
    auto windows = ui::Application::sharedApplication().windows();
    if (windows.empty() || windows.front().get() == &overlay) return;
    handing = true;
    windows.front()->makeKeyWindow();
    handing = false;
}

}  // namespace views
