// The dialogs tab: the list with its unread and online marks and chats, then a search by name
// whose results list members and chats.
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "shell/iPadMainViewController.h"

namespace tour {

namespace {

// The screen's size in points as the driver holds it now.
gfx::Size screenSize(Driver& d) {
    const auto profile = core::Device::profile();
    const bool wide = core::isLandscape(d.orientation());
    return {wide ? profile->screenHeight : profile->screenWidth, wide ? profile->screenWidth : profile->screenHeight};
}

}  // namespace

std::vector<Step> dialogsSteps() {
    Step list{"dialogs", [](Driver& driver) {
                  auto engine = MessagesController::sharedController();
                  if (engine->dialogsArray.empty() && !driver.waitForNotification(kDialogsDidFinishLoadingWithStatus, 15))
                      return false;
                  // The tab by its title, else by its place: the middle of five along the bottom.
                  const gfx::Size size = screenSize(driver);
                  if (!showMainTab(driver, "Messages Caption") &&
                      !driver.tapAt({size.width / 2, size.height - 24}))
                      return false;
                  driver.wait(0.5);
                  return !engine->dialogsArray.empty();
              }};
    Step search{"dialogs-search", [](Driver& driver) {
                    // The search bar heads the list: below the title bar on the phone, below the
                    // pane's header on the tablet.
                    const bool tablet = driver.idiom() == core::Idiom::Tablet;
                    const double x = tablet ? iPadMainViewController::kMenuWidth + 240 : screenSize(driver).width / 2;
                    const double y = tablet ? iPadMainViewController::kStatusBarHeight + 40 + 22 : 44 + 22;
                    if (!driver.tapAt({x, y})) return false;
                    if (!driver.type("Bo")) return false;
                    if (!driver.waitForNotification(kSearchResultsUpdated, 10)) return false;
                    driver.wait(0.3);
                    return true;
                }};
    // The search stays open when another screen is chosen (the tablet menu leaves it as it is),
    // so the step closes what it opened with the bar's Cancel.
    search.reset = [](Driver& driver) {
        if (!driver.tap("Cancel")) return false;
        driver.wait(0.4);
        return true;
    };
    return {list, search};
}

}  // namespace tour
