// Multi-user chats (members, creation, title), removing dialogs and messages, and the dialog
// search. Each operation sends one request; screens match the posted request against their own.
#include <algorithm>

#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"

namespace {

// Posts name with the request once it has answered or failed, so the screen can stop waiting
// and read the answer or the error itself.
void postWithRequestEitherWay(const std::shared_ptr<TamorRequest>& request, const char* name) {
    auto post = [name](const std::shared_ptr<TamorRequest>& r) { core::NotificationCenter::defaultCenter().post(name, r); };
    request->setDidFinishBlock(post);
    request->setDidFailedBlock([post](const std::shared_ptr<TamorRequest>& r, const core::Error&) { post(r); });
}

}  // namespace

std::shared_ptr<TamorRequest> MessagesController::loadChatUsers(std::int64_t chatId) {
    auto request = std::make_shared<messages_getChatUsers_req>();
    request->chat_id = chatId;
    request->fields = kUserFields;
    postWithRequestEitherWay(request, kChatListDidFinishLoading);
    sendRequest(request);
    return request;
}

void MessagesController::addUserToChat(const std::shared_ptr<TamorUser>& user, std::int64_t chatId) {
    auto request = std::make_shared<messages_addChatUser_req>();
    request->chat_id = chatId;
    if (user) request->uid = user->uid.json();
    postWithRequestEitherWay(request, kUserDidAddedToChat);
    sendRequest(request);
}

void MessagesController::removeUserFromChat(const std::shared_ptr<TamorUser>& user, std::int64_t chatId) {
    auto request = std::make_shared<messages_removeChatUser_req>();
    request->chat_id = chatId;
    if (user) request->uid = user->uid.json();
    postWithRequestEitherWay(request, kUserDidRemovedFromChat);
    sendRequest(request);
}

void MessagesController::createDialogWithTitle(const std::vector<std::int64_t>& uids, const std::string& title) {
    std::string joined;
    for (std::int64_t uid : uids) joined += (joined.empty() ? "" : ",") + std::to_string(uid);
    auto request = std::make_shared<messages_createChat_req>();
    request->uids = joined;
    request->title = title;
    auto created = [](const core::Json& chatId) {
        core::NotificationCenter::defaultCenter().postValue(kChatDidCreated, chatId);
    };
    request->setDidFinishBlock([created](const std::shared_ptr<TamorRequest>& r) {
        // A refusal arrives as an answer without an id: the picker waits for -1 either way.
        auto answer = r->responseAs<messages_createChat_res>();
        if (answer && answer->isSuccess() && answer->response.toInt64() > 0) created(answer->response.toInt64());
        else
            created(-1);
    });
    request->setDidFailedBlock([created](const std::shared_ptr<TamorRequest>&, const core::Error&) { created(-1); });
    sendRequest(request);
}

void MessagesController::changeChatTitleToTitle(std::int64_t chatId, const std::string& title) {
    auto request = std::make_shared<messages_editChat_req>();
    request->chat_id = chatId;
    request->title = title;
    sendRequest(request);
    if (auto listed = dialogsByUids.find(-chatId); listed != dialogsByUids.end() && listed->second)
        listed->second->title = title;
    core::NotificationCenter::defaultCenter().postValue(kDialogsDidFinishLoadingWithStatus, 2);
}

void MessagesController::removeDialog(const std::shared_ptr<TamorMessage>& dialog) {
    if (!dialog || std::find(dialogsArray.begin(), dialogsArray.end(), dialog) == dialogsArray.end()) return;
    auto request = std::make_shared<messages_deleteDialog_req>();
    if (dialog->chat_id.toInt64() != 0) request->chat_id = dialog->chat_id.json();
    else request->uid = dialog->uid.json();
    sendRequest(request);
    // The dialogs tab updates its own table; the entry stays known by its key.
    removeListedDialog(dialog);
    currentLoadingDialogsCount = static_cast<int>(dialogsArray.size());
    if (dialogsCount) *dialogsCount -= 1;
}

void MessagesController::removeMessage(const std::string& mids) {
    auto request = std::make_shared<messages_delete_req>();
    request->mids = mids;
    sendRequest(request);
}

void MessagesController::searchDialogs(const std::string& text) {
    auto& center = core::NotificationCenter::defaultCenter();
    if (text.empty()) {
        searchResultUser.clear();
        searchResultMessages.clear();
        // Answers still in flight are older than this and get dropped.
        lastSearchTime = core::Clock::now();
        center.postValue(kSearchResultsUpdated, 1);
        return;
    }
    auto request = std::make_shared<messages_searchDialogs_req>();
    request->requestTime = core::Clock::now();
    request->q = text;
    request->fields = kUserFields;
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        auto engine = weak.lock();
        if (!engine) return;
        auto answer = r->responseAs<messages_searchDialogs_res>();
        if (!answer || !answer->isSuccess()) {
            core::NotificationCenter::defaultCenter().postValue(kSearchResultsUpdated, -1);
            return;
        }
        std::vector<std::shared_ptr<TamorUser>> users;
        if (answer->profiles) {
            auto storage = APIStorage::sharedStorage();
            for (const auto& profile : *answer->profiles)
                if (auto cached = storage->addUser(profile)) users.push_back(cached);
        }
        // Only the latest search issued may show: an older answer that arrives late is dropped.
        if (!(engine->lastSearchTime < r->requestTime)) return;
        engine->searchResultUser = std::move(users);
        engine->searchResultMessages.clear();
        if (answer->items)
            for (const auto& chat : *answer->items) engine->searchResultMessages.push_back(chat);
        engine->lastSearchTime = r->requestTime;
        core::NotificationCenter::defaultCenter().postValue(kSearchResultsUpdated, 1);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        core::NotificationCenter::defaultCenter().postValue(kSearchResultsUpdated, -1);
    });
    sendRequest(request);
}
