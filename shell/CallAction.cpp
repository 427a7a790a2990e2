#include "platform/core/Seam.h"
#include "shell/CallAction.h"

namespace {
CallAction::Handler& handler() {
    static CallAction::Handler h;
    return h;
}
}  // namespace

void CallAction::install(Handler h) { handler() = std::move(h); }

bool CallAction::installed() { return static_cast<bool>(handler()); }

bool CallAction::startCall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<ui::ViewController>& from,
                           std::function<void()> willDismiss) {
    if (!handler() || !user) return false;
    return handler()(user, from, std::move(willDismiss));
}

namespace {
const core::Seam callActionSeam{"CallAction", [] { return CallAction::installed(); }};
}  // namespace
