#include "app/FriendsOnStart.h"

#include <string>
#include <variant>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace app {

void loadFriendsOnStart() {
    static const std::string guid = core::makeGuid();
    auto& center = core::NotificationCenter::defaultCenter();
    center.removeObserver(&guid);
    center.addObserver(&guid, kFriendsDidLoaded, [](const core::Notification& n) {
        auto request = n.objectAs<friends_get_req>();
        if (!request || request->senderGUID != guid) return;
        core::NotificationCenter::defaultCenter().removeObserver(&guid);
        auto list = request->responseAs<friends_get_res>();
        if (!list || !list->isSuccess() || !list->users) {
            core::logWarning("friends could not be loaded");
            return;
        }
        size_t online = 0;
        for (const auto& entry : *list->users)
            if (const auto* user = std::get_if<std::shared_ptr<TamorUser>>(&entry); user && (*user)->online.toBool())
                ++online;
        core::logInfo("friends: " + std::to_string(list->users->size()) + ", online " + std::to_string(online));
    });
    auto api = TamorAPIController::Instance();
    auto request = ContactsController::sharedController()->loadFriendsForUidWithOrder(core::jsonToInt64(api->user_id),
                                                                                     "hints");
    api->bindRequestToGuid(request, guid);
}

}  // namespace app
