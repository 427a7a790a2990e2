// The people half of the social data layer: friends, requests, suggestions, the people
// search, mutual friends, followers, favourites, friendship changes, status and contacts.
#include "people/ContactsController.h"

#include <random>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/StatusMethods.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "people/ContactsNotifications.h"
#include "people/ContactsScripts.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"

namespace {

void announce(const char* name, core::ObjectPtr object) {
    core::NotificationCenter::defaultCenter().post(name, std::move(object));
}

// The answer of an execute request as parsed, or null.
const core::Json& executeAnswer(const ContactsController::RequestPtr& request) {
    static const core::Json none;
    auto answer = request->responseAs<execute_res>();
    return answer ? answer->JSON : none;
}

// A response of class R built from the whole answer of an execute request.
template <class R>
std::shared_ptr<R> responseFromAnswer(const core::Json& answer) {
    auto response = std::make_shared<R>();
    response->initWithDictionary(answer);
    return response;
}

// Every element of the list under key, when it is a list, as model object T.
template <class T, class Fn>
void forEachModel(const core::Json& dict, const char* key, Fn&& fn) {
    const core::Json* list = core::jsonArrayIf(dict, key);
    if (!list) return;
    for (const auto& element : *list)
        if (element.is_object())
            if (auto object = T::initWithDictionary(element)) fn(object);
}

std::int32_t randomCacheBuster() {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<std::int32_t>(engine());
}

}  // namespace

std::shared_ptr<ContactsController> ContactsController::sharedController() {
    static const std::shared_ptr<ContactsController> instance = create();
    return instance;
}

std::shared_ptr<ContactsController> ContactsController::create() { return std::make_shared<ContactsController>(); }

void ContactsController::send(const RequestPtr& request, bool viaHTTPS) {
    if (requestSender_) {
        requestSender_(request, viaHTTPS);
        return;
    }
    auto api = TamorAPIController::Instance();
    if (viaHTTPS) api->sendRequestViaHTTPS(request, true);
    else api->sendRequest(request);
}

void ContactsController::refreshCounters() {
    if (countersRefresher_) countersRefresher_();
    else MessagesController::sharedController()->updateUnreadMessages();
}

void ContactsController::announceEitherWay(const RequestPtr& request, const char* name) {
    request->setDidFinishBlock([name](const RequestPtr& r) { announce(name, r); });
    request->setDidFailedBlock([name](const RequestPtr& r, const core::Error&) { announce(name, r); });
}

void ContactsController::announceCarrier(const RequestPtr& execute, const RequestPtr& carrier, const char* name,
                                         std::function<void(const RequestPtr&)> fill) {
    execute->setDidFinishBlock([carrier, name, fill](const RequestPtr& r) {
        if (fill) fill(r);
        carrier->senderGUID = r->senderGUID;
        announce(name, carrier);
    });
    execute->setDidFailedBlock([carrier, name](const RequestPtr& r, const core::Error&) {
        carrier->senderGUID = r->senderGUID;
        announce(name, carrier);
    });
}

// --- Friends

ContactsController::RequestPtr ContactsController::loadFriendsForUidWithOrder(std::int64_t uid,
                                                                              const std::string& order) {
    auto request = std::make_shared<friends_get_req>();
    request->fields = std::string(contacts_script::kShortFields) + ",bdate";
    // A fresh number each time keeps any cache between here and the service from answering.
    request->random = randomCacheBuster();
    request->uid = uid;
    request->order = order;
    announceEitherWay(request, kFriendsDidLoaded);
    send(request);
    return request;
}

ContactsController::RequestPtr ContactsController::loadRequestsWithOffsetAndCount(int offset, int count) {
    auto carrier = std::make_shared<friends_getRequests_req>();
    carrier->count = count;
    carrier->offset = offset;
    auto request = std::make_shared<execute_req>();
    request->code = contacts_script::requests(offset, count);
    announceCarrier(request, carrier, kRequestsDidLoaded, [carrier](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        const core::Json* inner = answer ? core::jsonFind(answer->JSON, "response") : nullptr;
        core::Json result = inner ? *inner : core::Json();
        if (answer) answer->JSON = result;
        carrier->response.reset();
        if (const core::Json* requests = core::jsonFind(result, "req"))
            carrier->response = responseFromAnswer<friends_getRequests_res>(core::Json{{"response", *requests}});
        if (result.is_null()) return;
        auto storage = APIStorage::sharedStorage();
        forEachModel<TamorUser>(result, "users", [&](const auto& user) { storage->addUser(user); });
        forEachModel<TamorCity>(result, "cities", [&](const auto& city) { storage->addCity(city); });
        forEachModel<TamorCountry>(result, "countries", [&](const auto& country) { storage->addCountry(country); });
    });
    send(request);
    return request;
}

ContactsController::RequestPtr ContactsController::loadSuggestionsWithOffsetAndCount(int offset, int count) {
    auto carrier = std::make_shared<friends_getSuggestions_req>();
    carrier->offset = offset;
    carrier->count = count;
    auto request = std::make_shared<execute_req>();
    request->code = contacts_script::suggestions(offset, count);
    announceCarrier(request, carrier, kSuggestionsDidLoaded, [carrier](const RequestPtr& r) {
        carrier->response = responseFromAnswer<friends_getSuggestions_res>(executeAnswer(r));
    });
    send(request);
    return request;
}

ContactsController::RequestPtr ContactsController::loadMutualFriendsForUid(std::int64_t uid) {
    auto carrier = std::make_shared<friends_getMutual_req>();
    carrier->target_uid = uid;
    auto request = std::make_shared<execute_req>();
    request->code = contacts_script::mutualFriends(uid);
    // Built on the JSON queue; the carrier is seen by nobody else until the finish step.
    request->setProcessingBlock([carrier](const RequestPtr& r) {
        carrier->response = responseFromAnswer<friends_getMutual_res>(executeAnswer(r));
    });
    announceCarrier(request, carrier, kMutualFriendsDidLoaded);
    send(request);
    return request;
}

ContactsController::RequestPtr ContactsController::loadFollowersForUidWithOffsetAndCount(std::int64_t uid,
                                                                                         std::int64_t offset,
                                                                                         std::int64_t count) {
    auto carrier = std::make_shared<subscriptions_getFollowers_req>();
    carrier->uid = uid;
    carrier->offset = offset;
    carrier->count = count;
    auto request = std::make_shared<execute_req>();
    request->code = contacts_script::followers(uid, offset, count);
    request->setProcessingBlock([carrier](const RequestPtr& r) {
        carrier->response = responseFromAnswer<subscriptions_getFollowers_res>(executeAnswer(r));
    });
    announceCarrier(request, carrier, kFollowersDidLoaded);
    send(request);
    return request;
}

ContactsController::RequestPtr ContactsController::loadUserFavoritesWithOffsetAndCount(std::int64_t, std::int64_t) {
    auto request = std::make_shared<fave_getUsers_req>();
    request->fields = contacts_script::kShortFields;
    announceEitherWay(request, kFavoritesDidFinishLoading);
    send(request);
    return request;
}

void ContactsController::addFriendIsRequest(const std::shared_ptr<TamorUser>& user, bool isRequest) {
    if (!user) return;
    if (isRequest) announce(kFriendsDidAdded, user);
    auto request = std::make_shared<friends_add_req>();
    request->uid = user->uid.json();
    sendFriendshipChange(request);
}

void ContactsController::deleteFriendIsRequest(const std::shared_ptr<TamorUser>& user, bool isRequest) {
    if (!user) return;
    if (!isRequest) announce(kFriendsDidDeleted, user);
    auto request = std::make_shared<friends_delete_req>();
    request->uid = user->uid.json();
    sendFriendshipChange(request);
}

// The friend count on the tab's badge follows the service's answer, whatever it says.
void ContactsController::sendFriendshipChange(const RequestPtr& request) {
    std::weak_ptr<ContactsController> weak = self<ContactsController>();
    request->setDidFinishBlock([weak](const RequestPtr&) {
        if (auto controller = weak.lock()) controller->refreshCounters();
    });
    send(request);
}

void ContactsController::loadFriendsByPhones(const std::string& phones) {
    auto request = std::make_shared<friends_getByPhones_req>();
    request->phones = phones;
    request->fields = contacts_script::kShortFields;
    send(request, true);
}

void ContactsController::importContacts(const std::string& contacts, std::function<void(bool accepted)> done) {
    auto request = std::make_shared<account_importContacts_req>();
    request->contacts = contacts;
    if (done) {
        request->setDidFinishBlock([done](const RequestPtr& r) { done(r->response && r->response->isSuccess()); });
        request->setDidFailedBlock([done](const RequestPtr&, const core::Error&) { done(false); });
    }
    send(request, true);
}

void ContactsController::setStatus(const std::string& text) {
    auto request = std::make_shared<status_set_req>();
    request->text = text;
    send(request);
}

// --- People search

ContactsController::RequestPtr ContactsController::searchUsersWithOffsetAndCount(const std::string& query, int offset,
                                                                                 int count) {
    if (offset == 0) totalUsersSearchCount = 0;
    searching = true;
    searchFailed = false;
    const std::uint64_t serial = ++latestSearch_;
    auto request = std::make_shared<users_search_req>();
    request->q = query;
    request->offset = offset;
    request->count = count;
    request->requestTime = core::Clock::now();
    request->fields = contacts_script::kShortFields;
    std::weak_ptr<ContactsController> weak = self<ContactsController>();
    request->setDidFinishBlock([weak, serial](const RequestPtr& r) {
        if (auto controller = weak.lock()) controller->searchDidAnswer(r, serial);
    });
    request->setDidFailedBlock([weak, serial](const RequestPtr&, const core::Error&) {
        if (auto controller = weak.lock()) controller->searchDidFail(serial);
    });
    send(request);
    return request;
}

void ContactsController::searchDidAnswer(const RequestPtr& request, std::uint64_t serial) {
    // Answers can overtake each other: only the latest search counts, and only when it was
    // asked later than the last applied one.
    if (serial != latestSearch_ || request->requestTime < lastSearchTimeUsers) return;
    auto search = std::dynamic_pointer_cast<users_search_req>(request);
    auto answer = request->responseAs<users_search_res>();
    if (!answer || !answer->isSuccess()) {
        searchDidFail(serial);
        return;
    }
    if (search && search->offset.asInt64() == 0) {
        searchUsersArray.clear();
        searchUsersUids.clear();
        totalUsersSearchCount = answer->count.toInt();
    }
    if (answer->users)
        for (const auto& user : *answer->users) {
            const std::int64_t uid = user->uid.toInt64();
            if (searchUsersUids.count(uid)) continue;
            searchUsersUids[uid] = user;
            searchUsersArray.push_back(user);
        }
    searching = false;
    core::NotificationCenter::defaultCenter().postValue(kUsersDidSearch, 1);
    lastSearchTimeUsers = request->requestTime;
}

void ContactsController::searchDidFail(std::uint64_t serial) {
    if (serial != latestSearch_) return;
    searching = false;
    searchFailed = true;
    core::NotificationCenter::defaultCenter().postValue(kUsersDidSearch, -1);
}

void ContactsController::cleanUp() {
    searchUsersUids.clear();
    searchUsersArray.clear();
    currentUserFriends.reset();
    currentUserFriendsUids.reset();
    totalUsersSearchCount = 0;
    searchFailed = false;
}
