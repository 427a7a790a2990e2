#include "platform/ui/OpenURL.h"

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace ui {
namespace {

void tell(const std::string& url, const char* key) {
    std::string text = core::Strings::localized(key);
    if (const size_t at = text.find("%@"); at != std::string::npos) text.replace(at, 2, core::redactUrl(url));
    core::logWarning(std::string("could not open an address: ") + key);
    auto alert = std::make_shared<AlertView>("", text, std::weak_ptr<AlertViewDelegate>(), core::Strings::localized("OK"),
                                             std::vector<std::string>{});
    alert->show();
}

}  // namespace

bool openURLTellingFailure(const std::string& url, std::function<void(bool ok)> done) {
    const char* refusal = !core::SystemOpener::isAllowed(url) ? "OpenRefused"
                          : !core::SystemOpener::hasLauncher() ? "OpenNoOpener"
                                                               : nullptr;
    if (refusal) {
        tell(url, refusal);
        if (done) done(false);
        return false;
    }
    const bool started = Application::sharedApplication().openURL(url, [url, done](bool ok) {
        if (!ok) tell(url, "OpenFailed");
        if (done) done(ok);
    });
    if (!started) {
        tell(url, "OpenFailed");
        if (done) done(false);
    }
    return started;
}

}  // namespace ui
