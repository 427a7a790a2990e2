#include "views/OverlayWindows.h"

#include "platform/ui/Application.h"

namespace views {

void returnKeyToFirstWindow(const ui::Window& overlay) {
    auto windows = ui::Application::sharedApplication().windows();
    if (windows.empty() || windows.front().get() == &overlay) return;
    windows.front()->makeKeyAndVisible();
}

}  // namespace views
