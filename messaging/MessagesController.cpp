#include "messaging/MessagesController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"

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

void MessagesController::init() {}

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

void MessagesController::reloadAllDialogs() {}
void MessagesController::loadMoreDialogs() {}
void MessagesController::insertMessageToArray(const std::shared_ptr<TamorMessage>&) {}
bool MessagesController::dialogDateComparator(const std::shared_ptr<TamorMessage>& a,
                                              const std::shared_ptr<TamorMessage>& b) {
    return a->date.toDouble() > b->date.toDouble();
}
void MessagesController::sortDialogs() {}
void MessagesController::setDialogReadState(std::int64_t, int) {}
void MessagesController::cleanUp() {}
void MessagesController::setBadgeWithMessagesAndFriends(std::int64_t, std::int64_t) {}
