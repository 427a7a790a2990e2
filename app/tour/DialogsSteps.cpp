// The dialogs tab: the list with its unread and online marks and chats, then a search by name
// whose results list members and chats.
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"

namespace tour {

std::vector<Step> dialogsSteps() {
    Step list{"dialogs", [](Driver& driver) {
                  auto engine = MessagesController::sharedController();
                  if (engine->dialogsArray.empty() && !driver.waitForNotification(kDialogsDidFinishLoadingWithStatus, 15))
                      return false;
                  if (!driver.tap(core::Strings::localized("Messages Caption"))) return false;
                  driver.wait(0.5);
                  return !engine->dialogsArray.empty();
              }};
    Step search{"dialogs-search", [](Driver& driver) {
                    if (!driver.tap(core::Strings::localized("Search"))) return false;
                    if (!driver.type("Bo")) return false;
                    if (!driver.waitForNotification(kSearchResultsUpdated, 10)) return false;
                    driver.wait(0.3);
                    return true;
                }};
    return {list, search};
}

}  // namespace tour
