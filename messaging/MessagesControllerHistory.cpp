// Pages of a dialog's history: one script per page that also brings the service's clock and,
// for the first page of a chat, its members; the page goes to the cache and back to the screen
// that asked for it in a carrier request.
#include <algorithm>

#include "SDK/api/ScriptLiteral.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/EngineScriptAnswer.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"

namespace {

std::string chatMembersStatement(const std::string& chat) {
    return "var b = API.messages.getChatUsers({\"chat_id\":" + chat + ", \"fields\":\"" +
           MessagesController::kUserFields + "\"}); ";
}

// One page: from a start message on (oldest first), or by offset from the newest. Only pages
// that begin at either end of a chat bring its members along.
std::string historyScript(const TamorMessage& dialog, int offset, int count, const std::optional<std::int64_t>& mid) {
    const bool chat = !dialog.chat_id.empty();
    const std::string peer = chat ? "\"chat_id\":" + tamor_script::number(dialog.chat_id.toInt64())
                                  : "\"uid\":" + tamor_script::number(dialog.uid.toInt64());
    const std::string n = tamor_script::number(count);
    std::string page;
    bool members = chat;
    if (mid) {
        page = "{\"count\":" + n + ", " + peer + ", \"start_mid\":" + tamor_script::number(*mid) + ", \"rev\":1}";
    } else if (offset != 0) {
        page = "{\"offset\":" + tamor_script::number(offset) + ", \"count\":" + n + ", " + peer + "}";
        members = false;
    } else {
        page = "{\"count\":" + n + ", " + peer + "}";
    }
    std::string script = "var a = API.messages.getHistory(" + page + "); ";
    if (members) script += chatMembersStatement(tamor_script::number(dialog.chat_id.toInt64()));
    script += "var d = API.getServerTime(); ";
    script += members ? "return {\"messages\": a, \"users\": b, \"time\": d};" : "return {\"messages\": a, \"time\": d};";
    return script;
}

}  // namespace

std::shared_ptr<TamorRequest> MessagesController::loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(
    const std::shared_ptr<TamorMessage>& dialog, int offset, int count, const std::optional<std::int64_t>& mid,
    bool updater) {
    if (!dialog) return nullptr;
    // The carrier is never sent: it brings the page to the screen that asked, which tells its
    // own pages by GUID.
    auto carrier = std::make_shared<messages_getHistory_req>();
    carrier->offset = offset;
    carrier->count = count;
    if (!dialog->chat_id.empty()) carrier->chat_id = dialog->chat_id.json();
    if (!dialog->uid.empty()) carrier->uid = dialog->uid.json();
    if (mid) carrier->start_mid = *mid;
    carrier->requestTime = updater ? 1.0 : 0.0;

    auto request = std::make_shared<execute_req>();
    request->code = historyScript(*dialog, offset, count, mid);
    // Off the main thread: only the answer's customParams and the carrier are filled.
    request->setProcessingBlock([carrier](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        const core::Json& result = engine_script::result(r);
        if (auto users = engine_script::listPart<messages_getChatUsers_res>(result, "users"))
            answer->customParams["users"] = users;
        if (auto page = engine_script::listPart<messages_getHistory_res>(result, "messages")) carrier->response = page;
        answer->customParams["messages"] = carrier;
    });
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak, carrier](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->historyPageDidLoad(r, carrier);
    });
    // An empty answer object tells the screen the page failed; an empty page has none.
    request->setDidFailedBlock([carrier](const std::shared_ptr<TamorRequest>& r, const core::Error& error) {
        core::logWarning("a history page could not be loaded: " + error.description());
        carrier->response = std::make_shared<messages_getHistory_res>();
        carrier->senderGUID = r->senderGUID;
        core::NotificationCenter::defaultCenter().post(kDialogHistoryDidFinishLoadingWithStatus, carrier);
    });
    sendRequest(request);
    return request;
}

void MessagesController::historyPageDidLoad(const std::shared_ptr<TamorRequest>& request,
                                            const std::shared_ptr<messages_getHistory_req>& carrier) {
    const core::Json& result = engine_script::result(request);
    engine_script::takeServerTime(result, timeServerDiff);
    auto storage = APIStorage::sharedStorage();
    if (auto answer = request->responseAs<execute_res>()) {
        auto members = answer->customParam<messages_getChatUsers_res>("users");
        if (members && members->users)
            for (const auto& user : *members->users) storage->addUser(user);
    }
    auto page = carrier->responseAs<messages_getHistory_res>();
    if (page && page->messages) dropMessagesWithoutServiceIds(*page->messages);
    if (page && page->messages && !page->messages->empty()) {
        const std::int64_t key = carrier->chat_id.isSet() ? -carrier->chat_id.asInt64() : carrier->uid.asInt64();
        storage->insertMessagesToChat(*page->messages, key);
        if (auto senders = missingForwardedSenders(*page->messages); !senders.empty()) loadForwardedUsers(senders);
    }
    carrier->senderGUID = request->senderGUID;
    core::NotificationCenter::defaultCenter().post(kDialogHistoryDidFinishLoadingWithStatus, carrier);
}

void MessagesController::dropMessagesWithoutServiceIds(std::vector<std::shared_ptr<TamorMessage>>& messages) {
    const auto dropped = std::erase_if(messages, [](const auto& m) { return !m || m->mid.toInt64() <= 0; });
    if (dropped) core::logWarning("dropped " + std::to_string(dropped) + " message(s) from the service without an id above 0");
}

std::vector<std::int64_t> MessagesController::missingForwardedSenders(
    const std::vector<std::shared_ptr<TamorMessage>>& messages) {
    auto storage = APIStorage::sharedStorage();
    std::vector<std::int64_t> senders;
    for (const auto& message : messages) {
        if (!message || !message->attachments) continue;
        for (const auto& attachment : *message->attachments) {
            if (!attachment || !attachment->mess || attachment->mess->uid.empty()) continue;
            const std::int64_t uid = attachment->mess->uid.toInt64();
            if (!storage->getUser(uid) && std::find(senders.begin(), senders.end(), uid) == senders.end())
                senders.push_back(uid);
        }
    }
    return senders;
}
