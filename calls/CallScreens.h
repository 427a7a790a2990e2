#pragma once
// What the call engine needs of the screens: whether the member is busy with something that an
// incoming call must not cover, and the call screen for an incoming call. The shell installs
// it; with none installed (no window) the engine decides busy from its own state and rings
// without a screen.
#include <memory>

class TamorUser;

class CallScreens {
public:
    virtual ~CallScreens() = default;
    // A modal screen over the phone root's tab navigation, the photo viewer on top of it, or
    // a modal screen over the tablet root.
    virtual bool isBusy() = 0;
    // The incoming-call screen (ringing), presented without animation; the engine is its
    // delegate. owner may be null when the caller is not cached.
    virtual void presentIncomingCall(const std::shared_ptr<TamorUser>& owner) = 0;

    static std::shared_ptr<CallScreens> shared();
    static void setShared(std::shared_ptr<CallScreens> screens);
};
