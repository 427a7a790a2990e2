// The tablet's panes: the dialogs opened from the menu with a conversation opened next to them,
// then a finger dragging the conversation right, caught before it lifts.
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMainViewController.h"

namespace tour {

namespace {

// Where the panes begin in window coordinates: right of the menu, below the status bar.
constexpr double kPanesLeft = iPadMainViewController::kMenuWidth;
constexpr double kPanesTop = iPadMainViewController::kStatusBarHeight;

std::size_t paneCount() {
    auto root = iPadMainViewController::Instance();
    return root ? root->panestackViewController()->viewControllersStack().size() : 0;
}

bool openDialogsAndAConversation(Driver& driver) {
    auto engine = MessagesController::sharedController();
    if (engine->dialogsArray.empty() && !driver.waitForNotification(kDialogsDidFinishLoadingWithStatus, 15))
        return false;
    if (engine->dialogsArray.empty() || !engine->dialogsArray.front()) return false;
    // The newest conversation, from its row: it opens as a pane after the dialogs.
    const auto& newest = *engine->dialogsArray.front();
    const std::int64_t chat = newest.chat_id.empty() ? 0 : newest.chat_id.toInt64();
    if (!openConversation(driver, chat != 0 ? 0 : newest.uid.toInt64(), chat)) return false;
    return paneCount() == 2;
}

}  // namespace

std::vector<Step> tabletSteps() {
    Step panes{"panes", [](Driver& driver) { return openDialogsAndAConversation(driver); }};
    panes.phone = false;

    Step drag{"panes-drag", [](Driver& driver) {
                  if (paneCount() != 2) return false;
                  // A finger on the conversation, still down after moving 240 pt right: the
                  // panes have followed half as far.
                  const double y = kPanesTop + 500;
                  const double x = kPanesLeft + 300;
                  return driver.hold({x, y}, {x + 240, y}, 0.6);
              }};
    drag.phone = false;
    // The finger lifts and the panes snap to a rest layout; then the conversation closes,
    // leaving the dialogs list alone as the menu opened it.
    drag.reset = [](Driver& driver) {
        if (!driver.release()) return false;
        driver.wait(0.8);
        if (paneCount() != 2) return false;
        backToMain(driver);
        return paneCount() == 1;
    };
    return {panes, drag};
}

}  // namespace tour
