#pragma once
// The profile page's call action: places a call to the member and presents the call screen over
// the page. The calls folder installs it at start; with none installed a call cannot be placed
// and the action answers false. Main thread only.
#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

class TamorUser;

class CallAction {
public:
    // from: the screen the call screen is presented over. willDismiss (may be empty) is told when
    // the call screen goes, as the call screen's delegate would be.
    using Handler = std::function<bool(const std::shared_ptr<TamorUser>& user,
                                       const std::shared_ptr<ui::ViewController>& from, std::function<void()> willDismiss)>;

    static void install(Handler handler);
    static bool installed();
    static bool startCall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<ui::ViewController>& from,
                          std::function<void()> willDismiss = nullptr);
};
