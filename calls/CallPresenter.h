#pragma once
// Puts the call screen on the window: the ringing screen of an incoming call (the engine's
// CallScreens) and the screen of a call the member places from a profile. Main thread only.
#include <functional>
#include <memory>

#include "calls/CallScreens.h"
#include "platform/ui/ViewController.h"

class CallViewController;
class VoipController;

class CallPresenter : public CallScreens {
public:
    using RootFinder = std::function<std::shared_ptr<ui::ViewController>()>;
    // engine: the call engine the screens drive (the process's one when null). root: the
    // controller at the root of the screens (the key window's root when empty).
    explicit CallPresenter(std::shared_ptr<VoipController> engine = nullptr, RootFinder root = nullptr);

    // A modal screen is up over the key window's root: an incoming call must not cover it.
    bool isBusy() override;
    // The ringing screen, without animation; the engine is its delegate.
    void presentIncomingCall(const std::shared_ptr<TamorUser>& owner) override;
    // Places the call and presents its screen over `from` (the key window's root when null);
    // willDismiss is told when the screen goes. False when a call is already on or there is
    // nothing to present over.
    bool placeCall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<ui::ViewController>& from,
                   std::function<void()> willDismiss);

    // The call screen on the window now, if any.
    std::shared_ptr<CallViewController> currentScreen() const { return current_.lock(); }

private:
    std::shared_ptr<VoipController> engine();
    std::shared_ptr<ui::ViewController> rootController() const;

    std::shared_ptr<VoipController> engine_;
    RootFinder root_;
    std::weak_ptr<CallViewController> current_;
};
