#pragma once
// Opening an address the member asked to open outside the program ("Open in browser", a
// notice's link, a number to call): when the desktop cannot open it, an alert says why
// ("OpenRefused", "OpenNoOpener" or "OpenFailed", with the address) instead of nothing.
#include <functional>
#include <string>

namespace ui {

// As Application::openURL; done (when given) learns the outcome either way, on the main loop.
bool openURLTellingFailure(const std::string& url, std::function<void(bool ok)> done = {});

}  // namespace ui
