#include "calls/CallPresenter.h"

#include "SDK/model/TamorUser.h"
#include "calls/CallViewController.h"
#include "calls/VoipController.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

class DismissCallback : public CallViewControllerDelegate {
public:
    explicit DismissCallback(std::function<void()> f) : f_(std::move(f)) {}
    void callViewWillDismiss() override {
        if (f_) f_();
    }

private:
    std::function<void()> f_;
};

}  // namespace

CallPresenter::CallPresenter(std::shared_ptr<VoipController> engine, RootFinder root)
    : engine_(std::move(engine)), root_(std::move(root)) {}

std::shared_ptr<VoipController> CallPresenter::engine() { return engine_ ? engine_ : VoipController::sharedController(); }

std::shared_ptr<ui::ViewController> CallPresenter::rootController() const {
    if (root_) return root_();
    auto window = ui::Application::sharedApplication().keyWindow();
    if (!window) return nullptr;
    return std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController());
}

bool CallPresenter::isBusy() {
    auto root = rootController();
    return root && root->presentedViewController() != nullptr;
}

void CallPresenter::presentIncomingCall(const std::shared_ptr<TamorUser>& owner) {
    auto root = rootController();
    if (!root) {
        core::logInfo("call: no window to ring on");
        return;
    }
    auto screen = CallViewController::create(engine());
    screen->setDelegate(engine().get());
    screen->setStatus(callstatus::kIncomingRinging);
    screen->setOwnerUser(owner);
    if (root->presentViewControllerAnimatedCompletion(screen, false)) current_ = screen;
}

bool CallPresenter::placeCall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<ui::ViewController>& from,
                              std::function<void()> willDismiss) {
    auto e = engine();
    if (!user || !e->callOver()) return false;
    auto over = from ? from : rootController();
    if (!over) {
        core::logInfo("call: no screen to show the call over");
        return false;
    }
    auto screen = CallViewController::create(e);
    screen->setOwnedDelegate(std::make_shared<DismissCallback>(std::move(willDismiss)));
    screen->setStatus(callstatus::kOutgoing);
    screen->setOwnerUser(user);
    // Animated over the tablet's root, at once over the phone's navigation.
    if (!over->presentViewControllerAnimatedCompletion(screen, core::Device::isTablet())) {
        core::logInfo("call: the call screen could not be shown");
        return false;
    }
    current_ = screen;
    e->startVoipWithUser(user->uid.toInt64());
    return true;
}
