#include "app/GroupsNewsOnStart.h"

#include <memory>
#include <string>
#include <utility>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/GroupsMethods.h"
#include "news/ContactsNewsFeed.h"
#include "news/NewsNotifications.h"
#include "news/NewsViewController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"

namespace app {

namespace {

// Stands where the news tab would until it exists: keeps the lists and logs the first page.
std::shared_ptr<NewsViewController>& heldLists() {
    static std::shared_ptr<NewsViewController> lists;
    return lists;
}

int observerKey;

}  // namespace

void loadGroupsAndNewsOnStart() {
    auto& center = core::NotificationCenter::defaultCenter();
    auto groups = GroupsController::sharedController()->loadGroupsForUid(
        core::jsonToInt64(TamorAPIController::Instance()->user_id));
    center.addObserver(&observerKey, kGroupsDidFinishLoading, [groups](const core::Notification& n) {
        if (n.object != groups) return;
        core::NotificationCenter::defaultCenter().removeObserver(&observerKey, kGroupsDidFinishLoading);
        auto answer = groups->responseAs<groups_get_res>();
        if (!answer || !answer->groups) {
            core::logWarning("groups: not loaded");
            return;
        }
        core::logInfo("groups: " + std::to_string(answer->groups->size()));
    });

    heldLists() = NewsViewController::create(std::make_shared<ContactsNewsFeed>());
    // Registered after the lists, so their merge has run when this hears the page.
    center.addObserver(&observerKey, kNewsDidLoaded, [](const core::Notification& n) {
        core::NotificationCenter::defaultCenter().removeObserver(&observerKey, kNewsDidLoaded);
        auto lists = heldLists();
        if (!lists) return;
        if (!n.objectAs<TamorRequest>() || !n.objectAs<TamorRequest>()->response) {
            core::logWarning("news: not loaded");
            return;
        }
        core::logInfo("news: " + std::to_string(lists->newsfeeds.size()) + " items");
    });
}

std::shared_ptr<NewsViewController> newsLists() { return heldLists(); }

void closeNewsLists() {
    core::NotificationCenter::defaultCenter().removeObserver(&observerKey);
    if (auto lists = std::exchange(heldLists(), nullptr)) lists->close();
}

}  // namespace app
