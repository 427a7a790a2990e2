#include "app/GroupsNewsOnStart.h"

#include <memory>
#include <string>
#include <utility>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "news/NewsNotifications.h"
#include "news/NewsViewController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"

namespace app {

namespace {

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

    // The News tab loads the feed's first page itself; this tells how it went.
    center.addObserver(&observerKey, kNewsDidLoaded, [](const core::Notification& n) {
        core::NotificationCenter::defaultCenter().removeObserver(&observerKey, kNewsDidLoaded);
        auto request = n.objectAs<TamorRequest>();
        auto answer = request ? request->responseAs<newsfeed_get_res>() : nullptr;
        if (!answer || !answer->items) {
            core::logWarning("news: not loaded");
            return;
        }
        core::logInfo("news: " + std::to_string(answer->items->size()) + " items");
    });
}

std::shared_ptr<NewsViewController> newsLists() {
    auto root = MainViewController::Instance();
    if (!root || !root->tabBar()) return nullptr;
    for (const auto& screen : root->tabBar()->viewControllers())
        if (auto news = std::dynamic_pointer_cast<NewsViewController>(screen)) return news;
    return nullptr;
}

void closeNewsLists() { core::NotificationCenter::defaultCenter().removeObserver(&observerKey); }

}  // namespace app
