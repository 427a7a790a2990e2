#include "messaging/MessagesController.h"

#include <algorithm>
#include <limits>

#include "SDK/api/ScriptLiteral.h"
#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "messaging/EngineScriptAnswer.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"

namespace {

// Up to this many entries appended by a merge are placed one by one; more are merged in.
constexpr std::size_t kFewAppended = 8;

void postDialogsStatus(int status) {
    core::NotificationCenter::defaultCenter().postValue(kDialogsDidFinishLoadingWithStatus, status);
}

// One page of dialogs with the profiles of their peers and of the chats' members, the
// service's clock and the unread counters.
std::string dialogsScript(int offset, int count) {
    const std::string fields = MessagesController::kUserFields;
    return "var a = API.messages.getDialogs({\"offset\":" + tamor_script::number(offset) +
           ", \"count\":" + tamor_script::number(count) + "}); " +
           "var b = API.getProfiles({\"fields\":\"" + fields + "\", \"uids\":a@.uid}); " +
           "var c = API.getProfiles({\"fields\":\"" + fields + "\", \"uids\":a@.chat_active}); " +
           "var d = API.getServerTime(); " + "var m = API.getCounters(); " +
           "return {\"messages\": a, \"users\": b, \"cusers\": c, \"time\": d, \"unread\": m};";
}

}  // namespace

std::shared_ptr<MessagesController> MessagesController::sharedController() {
    static const std::shared_ptr<MessagesController> instance = create();
    return instance;
}

std::shared_ptr<MessagesController> MessagesController::create() {
    std::shared_ptr<MessagesController> engine(new MessagesController());
    engine->init();
    return engine;
}

MessagesController::MessagesController() = default;
MessagesController::~MessagesController() = default;

void MessagesController::init() {
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    if (auto banner = InAppBanner::shared()) banner->setDelegate(weak);
    timer_ = core::Timer::scheduled(1.0, true, [weak] {
        if (auto engine = weak.lock()) engine->updatePrintingUsers();
    });
    auto defaults = core::UserDefaults::standard();
    if (!defaults->objectForKey("lastStatTime").is_null()) lastStatTime = defaults->doubleForKey("lastStatTime");
}

std::int64_t MessagesController::dialogKey(const TamorMessage& message) {
    if (!message.chat_id.empty()) return -message.chat_id.toInt64();
    return message.uid.toInt64();
}

std::string MessagesController::printingKey(std::int64_t key) { return std::to_string(key); }

std::int64_t MessagesController::pushPeerId(const TamorMessage& message) {
    if (!message.chat_id.empty()) return kPushChatBase + message.chat_id.toInt64();
    return message.uid.toInt64();
}

void MessagesController::sendRequest(const std::shared_ptr<TamorRequest>& request) {
    if (requestSender_) {
        requestSender_(request);
        return;
    }
    TamorAPIController::Instance()->sendRequest(request);
}

// --- Dialogs list

void MessagesController::reloadAllDialogs() {
    if (currentLoadingDialogsInProgress) return;
    currentLoadingDialogsCount = 0;
    loadMoreDialogs();
}

void MessagesController::loadMoreDialogs() {
    if (currentLoadingDialogsInProgress) return;
    currentLoadingDialogsInProgress = true;

    auto request = std::make_shared<execute_req>();
    request->code = dialogsScript(currentLoadingDialogsCount, kDialogsPageSize);
    // Off the main thread: only the answer's own customParams are touched.
    request->setProcessingBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        const core::Json& result = engine_script::result(r);
        if (auto messages = engine_script::listPart<messages_getDialogs_res>(result, "messages"))
            answer->customParams["messages"] = messages;
        if (auto users = engine_script::listPart<users_get_res>(result, "users")) answer->customParams["users"] = users;
        if (auto users = engine_script::listPart<users_get_res>(result, "cusers")) answer->customParams["cusers"] = users;
    });
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->dialogsPageDidLoad(r);
    });
    request->setDidFailedBlock([weak](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        if (auto engine = weak.lock()) engine->dialogsPageDidFail();
    });
    sendRequest(request);
}

void MessagesController::dialogsPageDidLoad(const std::shared_ptr<TamorRequest>& request) {
    const core::Json& result = engine_script::result(request);
    engine_script::takeServerTime(result, timeServerDiff);
    if (const core::Json* unread = core::jsonObjectIf(result, "unread")) {
        counters = std::make_shared<getCounters_res>();
        counters->initWithDictionary(core::Json{{"response", *unread}});
        core::NotificationCenter::defaultCenter().post(kCountersDidChanged);
        setBadgeWithMessagesAndFriends(core::jsonInt64(*unread, "messages"), core::jsonInt64(*unread, "friends"));
    }

    if (currentLoadingDialogsCount != 0) {
        currentLoadingDialogsStatus = 2;
    } else {
        currentLoadingDialogsStatus = 1;
        dialogsArray.clear();
        dialogsByUids.clear();
        setSortedHead(0);
    }

    auto answer = request->responseAs<execute_res>();
    if (answer) {
        if (auto page = answer->customParam<messages_getDialogs_res>("messages")) {
            if (page->messages)
                for (const auto& message : *page->messages) insertMessageToArray(message);
            sortDialogs();
            if (!page->count.empty()) dialogsCount = page->count.toInt64();
        }
        auto storage = APIStorage::sharedStorage();
        for (const char* key : {"users", "cusers"}) {
            auto users = answer->customParam<users_get_res>(key);
            if (!users || !users->users) continue;
            for (const auto& user : *users->users) storage->addUser(user);
        }
    }

    dialogsUpdateTime = core::Clock::now();
    currentLoadingDialogsCount = static_cast<int>(dialogsArray.size());
    postDialogsStatus(currentLoadingDialogsStatus);
    currentLoadingDialogsInProgress = false;
}

void MessagesController::dialogsPageDidFail() {
    currentLoadingDialogsStatus = 0;
    currentLoadingDialogsCount = static_cast<int>(dialogsArray.size());
    postDialogsStatus(0);
    currentLoadingDialogsInProgress = false;
}

void MessagesController::insertMessageToArray(const std::shared_ptr<TamorMessage>& message) {
    if (!message) return;
    const std::int64_t key = dialogKey(*message);
    auto existing = dialogsByUids.find(key);
    if (existing != dialogsByUids.end() && existing->second) {
        const TamorMessage& listed = *existing->second;
        const std::int64_t listedMid = listed.mid.toInt64();
        const std::int64_t newMid = message->mid.toInt64();
        if (listedMid > 0 && newMid > 0) {
            if (newMid < listedMid) return;
        } else if (listed.date.toDouble() > message->date.toDouble()) {
            // A message composed here (id 0 or below) has no place in the service's id order.
            return;
        }
        removeListedDialog(existing->second);
    } else {
        if (currentLoadingDialogsCount == dialogsCount.value_or(0)) dialogsCount = dialogsCount.value_or(0) + 1;
        ++currentLoadingDialogsCount;
    }
    dialogsByUids[key] = message;
    dialogsArray.push_back(message);
}

bool MessagesController::dialogDateComparator(const std::shared_ptr<TamorMessage>& a,
                                              const std::shared_ptr<TamorMessage>& b) {
    return a->date.toDouble() > b->date.toDouble();
}

std::size_t MessagesController::trustedSortedHead() const {
    if (sortedHead_ == 0) return 0;
    if (sortedHead_ <= dialogsArray.size() && dialogsArray[sortedHead_ - 1] == sortedHeadLast_) return sortedHead_;
    // Changed behind the merge's back: find out again.
    return static_cast<std::size_t>(
        std::is_sorted_until(dialogsArray.begin(), dialogsArray.end(), dialogDateComparator) - dialogsArray.begin());
}

void MessagesController::setSortedHead(std::size_t count) {
    sortedHead_ = count;
    sortedHeadLast_ = count ? dialogsArray[count - 1] : nullptr;
}

void MessagesController::removeListedDialog(const std::shared_ptr<TamorMessage>& listed) {
    // The ordered front is searched by date; the unordered tail, and a list changed behind the
    // merge's back, entry by entry.
    const std::size_t head = trustedSortedHead();
    auto headEnd = dialogsArray.begin() + static_cast<std::ptrdiff_t>(head);
    auto [from, to] = std::equal_range(dialogsArray.begin(), headEnd, listed, dialogDateComparator);
    auto it = std::find(from, to, listed);
    if (it == to) it = std::find(headEnd, dialogsArray.end(), listed);
    if (it == dialogsArray.end()) {
        // Its date changed since it was placed; or it is not listed (a dialog taken out of the
        // list stays known by key).
        it = std::find(dialogsArray.begin(), headEnd, listed);
        if (it == headEnd) return;
    }
    const bool inHead = it < headEnd;
    dialogsArray.erase(it);
    setSortedHead(inHead ? head - 1 : head);
}

void MessagesController::sortDialogs() {
    // Outside a merge the list is in order, and a merge only takes entries out (which keeps the
    // order) and appends; so only the appended tail is sorted and merged in, which costs the
    // length of the list rather than n log n of it, and nothing is compared twice.
    const std::size_t head = trustedSortedHead();
    const std::size_t tail = dialogsArray.size() - head;
    auto mid = dialogsArray.begin() + static_cast<std::ptrdiff_t>(head);
    std::stable_sort(mid, dialogsArray.end(), dialogDateComparator);
    if (tail <= kFewAppended) {
        // A new message or two: each finds its place by binary search (after the listed
        // dialogs of the same date) and the entries between move up by one.
        for (auto it = mid; it != dialogsArray.end(); ++it) {
            auto place = std::upper_bound(dialogsArray.begin(), it, *it, dialogDateComparator);
            std::rotate(place, it, it + 1);
        }
    } else {
        std::inplace_merge(dialogsArray.begin(), mid, dialogsArray.end(), dialogDateComparator);
    }
    setSortedHead(dialogsArray.size());
}

void MessagesController::setDialogReadState(std::int64_t mid, int readState) {
    for (const auto& message : dialogsArray) {
        if (message->mid.toInt64() != mid) continue;
        message->read_state = readState;
        postDialogsStatus(2);
        return;
    }
}

void MessagesController::setBadgeWithMessagesAndFriends(std::int64_t messages, std::int64_t friends) {
    auto defaults = core::UserDefaults::standard();
    std::int64_t badge = (defaults->boolForKey("badgem") ? 0 : messages) + (defaults->boolForKey("badgef") ? 0 : friends);
    badge = std::clamp<std::int64_t>(badge, 0, std::numeric_limits<int>::max());
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(static_cast<int>(badge));
}

void MessagesController::cleanUp() {
    myRecievedMessages.clear();
    dialogsByUids.clear();
    dialogsArray.clear();
    setSortedHead(0);
    dialogsCount.reset();
    currentLoadingDialogsCount = 0;
    lastOnlineTime = 0;
    dialogsUpdateTime.reset();
    currentLoadingDialogsStatus = 0;
    currentLoadingDialogsInProgress = false;
    searchResultUser.clear();
    searchResultMessages.clear();
    printingUsers.clear();
    pendingMessages.clear();
    pendingRead.clear();
    // A cancelled transfer calls none of its blocks; the reference goes with the next server
    // answer.
    if (longPollOperation) longPollOperation->cancel();
    longPollRetry_.reset();
    longPollFailures_ = 0;
    unusableAnswers_ = 0;
    connectingToLongPoll = false;
    uploadingImage.reset();
    l_server.reset();
    l_key.reset();
    l_ts = TamorValue();
}
