// The one-second timer's work (statistics and the service notice twice a day, the long poll
// kept alive, the online report, typing marks that expire), the notice alert and its answer,
// the member's typing report and the unread counters refresh.
#include <algorithm>
#include <set>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/InternalMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "messaging/PhoneRoot.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Md5.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"
#include "platform/core/Strings.h"
#include "platform/core/Url.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/OpenURL.h"
#include "storage/APIStorage.h"

namespace {

constexpr double kTypingExpiry = 5.0;
// The version of this build, as the service's statistics know it.
constexpr const char* kBundleVersion = "1.0";
constexpr const char* kStatisticsPage = "/counters.php";
// A notice is shown while it has been shown at most this often.
constexpr std::int64_t kNoticeShowLimit = 1;

// The engine's alerts answer to the engine without keeping it alive.
class EngineAlertDelegate : public ui::AlertViewDelegate {
public:
    explicit EngineAlertDelegate(std::weak_ptr<MessagesController> engine) : engine_(std::move(engine)) {}
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override {
        if (auto engine = engine_.lock()) engine->alertViewDidDismissWithButtonIndex(alert, index);
    }

private:
    std::weak_ptr<MessagesController> engine_;
};

// The statistics page at the root of the service's web site, always over plain HTTP.
std::string statisticsPageUrl(const std::string& webHost) {
    auto base = core::Url::parse(siteAddress(webHost));
    if (!base || !base->hasAuthority() || base->host().empty()) return {};
    std::string url = "http://" + base->host();
    if (base->port()) url += ":" + std::to_string(*base->port());
    return url + kStatisticsPage;
}

// Fetched for the service's own counting only: nothing of the answer is read.
std::shared_ptr<core::Object> fetchHiddenPage(const std::string& url) {
    net::Request request = TamorAPIController::Instance()->requestWithMethodPathParametersBaseURL("GET", "", nullptr, url);
    auto operation = TamorHTTPRequestOperation::initWithRequest(std::move(request));
    operation->setPostActivityNotifications(false);
    operation->start();
    return operation;
}

std::shared_ptr<PhoneRoot>& phoneRootInstance() {
    static std::shared_ptr<PhoneRoot> instance;
    return instance;
}

}  // namespace
std::shared_ptr<PhoneRoot> PhoneRoot::shared() { return phoneRootInstance(); }
void PhoneRoot::setShared(std::shared_ptr<PhoneRoot> root) { phoneRootInstance() = std::move(root); }

void MessagesController::updatePrintingUsers() {
    auto api = TamorAPIController::Instance();
    const std::int64_t me = core::jsonToInt64(api->user_id);
    const double now = core::Clock::now();
    if (me != 0 && !api->access_token.empty()) {
        // The interval restarts at the attempt, not at success: a failed report waits too.
        if (lastStatTime == 0 || lastStatTime <= now - kStatisticsInterval) sendStatistics();
        // The timer keeps the long poll alive: a failed or dropped poll is asked for again here.
        if (!longPollOperation) getLongPollServer();
        // Without network nothing changes, so the next tick tries again.
        if ((lastOnlineTime == 0 || lastOnlineTime <= now - kOnlineInterval) && core::Reachability::isReachable())
            reportOnline(me);
    }

    // Typing marks that were not refreshed in time go, also when nobody is signed in.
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

void MessagesController::sendStatistics() {
    lastStatTime = core::Clock::now();
    auto defaults = core::UserDefaults::standard();
    defaults->setDouble("lastStatTime", lastStatTime);
    if (!defaults->synchronize()) core::logError("the time of the statistics report could not be saved");

    auto profile = core::Device::profile();
    auto request = std::make_shared<internal_getNotifications_req>();
    request->device = profile->model;
    request->os = profile->systemVersion;
    request->app_version = kBundleVersion;
    request->locale = core::Strings::preferredLanguage();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    // No failure block: the next report comes with the next interval.
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->noticeDidLoad(r);
    });
    sendRequest(request);

    const std::string page = statisticsPageUrl(linkHosts.webHost);
    if (statisticsPageLoader_) statisticsPageLoader_(page);
    else if (!page.empty()) webViewStat = fetchHiddenPage(page);
}

std::string MessagesController::noticeKey(const std::string& link, const std::string& message) {
    return core::md5Hex(link + "_" + message);
}

void MessagesController::noticeDidLoad(const std::shared_ptr<TamorRequest>& request) {
    auto notice = request->responseAs<internal_getNotifications_res>();
    if (!notice) return;
    notificationResult = notice;
    if (notice->link.emptyText() || notice->message.emptyText()) return;
    const std::string key = noticeKey(notice->link.toString(), notice->message.toString());
    auto defaults = core::UserDefaults::standard();
    const std::int64_t shown = defaults->integerForKey(key);
    if (shown > kNoticeShowLimit) return;

    if (!alertDelegate_) alertDelegate_ = std::make_shared<EngineAlertDelegate>(self<MessagesController>());
    auto alert = std::make_shared<ui::AlertView>("", notice->message.toString(), alertDelegate_,
                                                 core::Strings::localized("Close"),
                                                 std::vector<std::string>{core::Strings::localized("Go")});
    alert->setTag(kNoticeAlertTag);
    alert->show();
    core::logInfo("service notice: " + notice->message.toString());
    defaults->setInteger(key, shown + 1);
    defaults->synchronize();
}

void MessagesController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kCallPhoneAlertTag) {
        if (buttonIndex == 1) ui::openURLTellingFailure("tel://" + callPhone);
        return;
    }
    if (alert.tag() != kNoticeAlertTag || buttonIndex != 1 || !notificationResult) return;
    const std::string link = notificationResult->link.toString();
    const std::string key = noticeKey(link, notificationResult->message.toString());
    // Only a notice that was followed is retired: one the desktop could not open comes again.
    ui::openURLTellingFailure(link, [key](bool ok) {
        if (!ok) return;
        auto defaults = core::UserDefaults::standard();
        defaults->setInteger(key, kNoticeFollowed);
        defaults->synchronize();
    });
}

void MessagesController::reportOnline(std::int64_t me) {
    lastOnlineTime = core::Clock::now();
    sendRequest(std::make_shared<account_setOnline_req>());
    APIStorage::sharedStorage()->setUserOnlineByTimeout(me, true, false);
    core::NotificationCenter::defaultCenter().postValue(kUserBecomeOnline, me);
}

void MessagesController::setActivityInChatToUser(const std::optional<std::int64_t>& chatId,
                                                 const std::optional<std::int64_t>& uid) {
    auto request = std::make_shared<messages_setActivity_req>();
    if (chatId) request->chat_id = *chatId;
    if (uid) request->uid = *uid;
    request->type = "typing";
    sendRequest(request);
}

void MessagesController::controllerWillClose() {
    if (auto root = PhoneRoot::shared()) root->topViewControllerWillAppear(false);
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
