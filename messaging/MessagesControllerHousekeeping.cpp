// The one-second timer's work and the unread counters refresh.
#include <algorithm>
#include <set>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"

namespace {
constexpr double kTypingExpiry = 5.0;
}

void MessagesController::updatePrintingUsers() {
    auto api = TamorAPIController::Instance();
    const bool signedIn = core::jsonToInt64(api->user_id) != 0 && !api->access_token.empty();
    // The timer keeps the long poll alive: a failed or dropped poll is asked for again here.
    if (signedIn && !longPollOperation) getLongPollServer();

    // Typing marks that were not refreshed in time go, also when nobody is signed in.
    const double now = core::Clock::now();
    std::vector<std::int64_t> expired;
    for (auto it = printingUsers.begin(); it != printingUsers.end();) {
        auto& records = it->second;
        std::erase_if(records, [&](const std::shared_ptr<PrintingUser>& record) {
            if (!record || record->lastTime + kTypingExpiry >= now) return false;
            std::int64_t key = record->chatId ? -*record->chatId : (record->u ? record->u->uid.toInt64() : 0);
            if (std::find(expired.begin(), expired.end(), key) == expired.end()) expired.push_back(key);
            return true;
        });
        it = records.empty() ? printingUsers.erase(it) : std::next(it);
    }
    for (std::int64_t key : expired) core::NotificationCenter::defaultCenter().postValue(kUserPrintUpdate, key);
}

void MessagesController::updateUnreadMessages() {
    auto api = TamorAPIController::Instance();
    auto request = std::make_shared<getCounters_req>();
    request->format = "JSON";
    request->v = "2.0";
    request->api_id = api->config().clientId(core::Device::isTablet());
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    // No failure block: a failed refresh leaves counters and badge as they were.
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        auto engine = weak.lock();
        auto answer = r->responseAs<getCounters_res>();
        if (!engine || !answer) return;
        engine->counters = answer;
        core::NotificationCenter::defaultCenter().post(kCountersDidChanged);
        setBadgeWithMessagesAndFriends(answer->messages.toInt64(), answer->friends.toInt64());
    });
    sendRequest(request);
}
