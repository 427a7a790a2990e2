// Merging pages of history, new, sent, read and deleted messages, typing, presence and member
// changes into the held history and the table, as narrowly as each change allows.
#include <algorithm>

#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatViewController.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"
#include "views/PullToRefreshView.h"

namespace {

bool sameDialog(const TamorValue& chatA, const TamorValue& uidA, const TamorValue& chatB, const TamorValue& uidB) {
    if (!chatA.empty() && !chatB.empty()) return chatA.toInt64() == chatB.toInt64();
    if (chatA.empty() && chatB.empty()) return uidA.toInt64() == uidB.toInt64();
    return false;
}

}  // namespace

// --- Batches

void ChatViewController::openBatch() {
    if (batch_ || !ChatTable) return;
    batch_ = std::make_unique<ChatTableBatch>(ChatTableBatch::countsShown(*ChatTable));
}

void ChatViewController::closeBatch() {
    if (!batch_) return;
    auto batch = std::move(batch_);
    if (ChatTable) batch->commit(*ChatTable);
    // The row above the history's oldest message counts the messages once all are loaded; a
    // message that came or went since it was made changes that count.
    if (ChatTable && endReached && !loading) {
        const ui::IndexPath count{chat_index::historySection(static_cast<int>(dialogHistoryKeysArray.size())), 0};
        if (ChatTable->cellForRowAtIndexPath(count))
            ChatTable->reloadRowsAtIndexPathsWithRowAnimation({count}, ui::TableViewRowAnimation::None);
    }
}

void ChatViewController::beginChatTableTransaction() {
    if (inTranscation) return;
    openBatch();
    inTranscation = true;
}

void ChatViewController::endChatTableTransaction() {
    if (!inTranscation) return;
    inTranscation = false;
    alreadyChangedOnlineWithinTransaction = false;
    closeBatch();
}

void ChatViewController::reloadTable() {
    if (!ChatTable) return;
    // A reload shows the data as it is: a batch gathered so far has nothing left to say.
    if (batch_) batch_ = std::make_unique<ChatTableBatch>(ChatTableBatch::countsOfDataSource(*ChatTable));
    ChatTable->reloadData();
    if (batch_) batch_ = std::make_unique<ChatTableBatch>(ChatTableBatch::countsShown(*ChatTable));
}

// --- Merging

bool ChatViewController::mergeMessage(const std::shared_ptr<TamorMessage>& message, std::vector<std::string>& touched) {
    const std::string key = chatDayKey(message->date.toDouble());
    auto [bucket, made] = dialogHistoryArray.try_emplace(key);
    bucket->second.push_back(message);
    loadedMessages[message->mid.toInt64()] = message;
    if (std::find(touched.begin(), touched.end(), key) == touched.end()) touched.push_back(key);
    return made;
}

void ChatViewController::sortTouchedAndRebuildKeys(const std::vector<std::string>& touched) {
    for (const auto& key : touched) {
        auto& bucket = dialogHistoryArray[key];
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const auto& a, const auto& b) { return messageOrderComparator(*a, *b); });
    }
    dialogHistoryKeysArray.clear();
    int count = 0;
    for (const auto& [key, bucket] : dialogHistoryArray) {
        dialogHistoryKeysArray.push_back(key);
        count += static_cast<int>(bucket.size());
    }
    std::sort(dialogHistoryKeysArray.begin(), dialogHistoryKeysArray.end(), valueComparator);
    currentLoadingDialogHistoryCount = count;
}

void ChatViewController::clearHighlightedBubble() {
    if (!selectedIndexPath) return;
    if (ChatTable)
        if (auto cell = std::dynamic_pointer_cast<ChatViewCell>(ChatTable->cellForRowAtIndexPath(*selectedIndexPath)))
            cell->setSelectedMy(false);
    // The message menu's own teardown comes with it.
    selectedIndexPath.reset();
    selectedMessage.reset();
}

// --- Pages

void ChatViewController::messagesForChatDidFinishLoadingCache(const core::Notification& n) {
    auto page = n.objectAs<APIStorageHistoryPage>();
    if (!page || !page->info.is_object() || core::jsonToInt64(page->info.value("uid", core::Json())) != dialogKey())
        return;
    const std::int64_t offset = core::jsonToInt64(page->info.value("offset", core::Json()));
    const bool midGiven = page->info.contains("mid") && !page->info["mid"].is_null();
    const bool firstPage = offset == 0 && !midGiven;
    if (!page->result.empty()) {
        std::vector<std::string> touched;
        for (const auto& m : page->result) {
            if (!m || loadedMessages.count(m->mid.toInt64())) continue;
            const std::int64_t mid = m->mid.toInt64();
            if (mid >= 1 && mid < minMid) minMid = mid;
            if (m->date.toDouble() < minDate) minDate = m->date.toDouble();
            mergeMessage(m, touched);
        }
        sortTouchedAndRebuildKeys(touched);
        loading = false;
        reloadTable();
        if (firstPage) requestServicePage(std::nullopt, true);
        return;
    }
    if (!firstPage && minMid != 0) {
        cacheEnded = true;
        requestServicePage(minMid, false);
    } else if (firstPage) {
        cacheEnded = true;
        requestServicePage(std::nullopt, false);
    }
}

void ChatViewController::dialogHistoryDidFinishLoadingWithStatus(const core::Notification& n) {
    auto request = n.objectAs<messages_getHistory_req>();
    if (!request || !currentChat_) return;
    const TamorValue reqChat = request->chat_id.value() ? TamorValue(*request->chat_id.value()) : TamorValue();
    const TamorValue reqUid = request->uid.value() ? TamorValue(*request->uid.value()) : TamorValue();
    if (!sameDialog(reqChat, reqUid, currentChat_->chat_id, currentChat_->uid)) return;

    clearHighlightedBubble();
    loading = false;
    auto response = request->responseAs<messages_getHistory_res>();
    if (response && !response->count.empty() && request->offset.asInt64() == 0)
        dialogHistoryUpdateTime = core::Clock::now();
    const bool hasMessages = response && response->messages && !response->messages->empty();
    if (response && (!response->count.empty() || hasMessages)) {
        std::vector<std::string> touched;
        bool anyNew = false;
        if (response->messages) {
            const auto& list = *response->messages;
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                const auto& m = *it;
                if (!m) continue;
                const std::int64_t mid = m->mid.toInt64();
                // A newest page that does not reach what is held leaves a gap: what is held
                // and the cache's older copy of the dialog give way to the page.
                if (it == list.rbegin() && !loadedMessages.count(mid) && !loadedMessages.empty() &&
                    !request->start_mid.isSet()) {
                    loadedMessages.clear();
                    dialogHistoryArray.clear();
                    touched.clear();
                    APIStorage::sharedStorage()->deleteMessagesForChatWithMaxMid(dialogKey(), mid);
                    minMid = kNoMid;
                    minDate = core::Clock::now();
                }
                if (m->date.toDouble() < minDate) minDate = m->date.toDouble();
                if (mid >= 1 && mid < minMid) minMid = mid;
                if (auto held = loadedMessages.find(mid); held != loadedMessages.end()) {
                    held->second->updateMessageWithMessage(*m);
                } else {
                    mergeMessage(m, touched);
                    anyNew = true;
                }
            }
        }
        sortTouchedAndRebuildKeys(touched);
        if (!anyNew && request->requestTime == 0) endReached = true;
    }
    if (pullToRefreshView) {
        pullToRefreshView->setStatus(4);
        std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
        ui::View::animateWithDurationAnimationsCompletion(
            0.2,
            [this] {
                if (!ChatTable) return;
                ChatTable->setContentInset({});
                // The list held open for the reload closes with its inset.
                if (!ChatTable->isDragging()) ChatTable->setContentOffset(ChatTable->clampedOffset(ChatTable->contentOffset()));
            },
            [weak](bool) {
                auto self = weak.lock();
                if (!self || !self->pullToRefreshView) return;
                self->pullToRefreshView->setStatus(1);
                self->pullToRefreshView->setUpdateTime(self->dialogHistoryUpdateTime);
            });
    }
    reloadTable();
}

// --- New and sent messages

void ChatViewController::didRecievedNewMessages(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    auto response = request ? request->responseAs<messages_getById_res>() : nullptr;
    if (!response || !response->messages || !currentChat_) return;
    std::vector<std::string> touched, newDays;
    std::vector<std::shared_ptr<TamorMessage>> newRows;
    for (const auto& m : *response->messages) {
        if (!m || !sameDialog(m->chat_id, m->uid, currentChat_->chat_id, currentChat_->uid)) continue;
        if (m->date.toDouble() < minDate) minDate = m->date.toDouble();
        if (auto held = loadedMessages.find(m->mid.toInt64()); held != loadedMessages.end()) {
            held->second->updateMessageWithMessage(*m);
            continue;
        }
        const std::string key = chatDayKey(m->date.toDouble());
        if (mergeMessage(m, touched))
            newDays.push_back(key);
        else if (std::find(newDays.begin(), newDays.end(), key) == newDays.end())
            newRows.push_back(m);
    }
    if (touched.empty()) return;
    const bool own = !inTranscation;
    if (own) openBatch();
    clearHighlightedBubble();
    sortTouchedAndRebuildKeys(touched);
    if (batch_ && (!newDays.empty() || !newRows.empty())) {
        const int k = static_cast<int>(dialogHistoryKeysArray.size());
        for (const auto& key : newDays) {
            auto at = std::find(dialogHistoryKeysArray.begin(), dialogHistoryKeysArray.end(), key);
            batch_->insertSection(chat_index::sectionForDay(k, static_cast<int>(at - dialogHistoryKeysArray.begin())));
        }
        for (const auto& m : newRows)
            if (auto ip = indexPathOfMessage(m)) batch_->insertRow(*ip);
        // The history row counts the messages: it is reloaded where it stood before.
        const int before = ChatTable->numberOfSections();
        if (before > 0) batch_->reloadRow({before - 1, 0});
    }
    updateOnlineStatus();
    if (own) closeBatch();
}

void ChatViewController::messageDidSended(const core::Notification& n) {
    auto m = n.objectAs<TamorMessage>();
    if (!m || !currentChat_) return;
    const bool belongs = !m->chat_id.empty() ? (m->chat_id.toInt64() == currentChat_->chat_id.toInt64() &&
                                                !currentChat_->chat_id.empty())
                                             : m->uid.toInt64() == currentChat_->uid.toInt64();
    if (!belongs) return;
    if (!m->mid.empty()) loadedMessages[m->mid.toInt64()] = m;
    if (ChatViewCell* cell = visibleBubble(m)) {
        cell->mess()->isSending = false;
        ui::View::animateWithDurationAnimations(0.3, [cell] { cell->updateSendProgress(); });
    }
}

// --- Read and delete states

ChatViewCell* ChatViewController::visibleBubble(const std::shared_ptr<TamorMessage>& message) const {
    if (!ChatTable) return nullptr;
    auto ip = indexPathOfMessage(message);
    if (!ip) return nullptr;
    return dynamic_cast<ChatViewCell*>(ChatTable->cellForRowAtIndexPath(*ip).get());
}

void ChatViewController::setMessageReadState(const std::shared_ptr<TamorMessage>& message, int state) {
    if (!message) return;
    message->read_state = state;
    message->sendState = TamorMessage::kSendStateNone;
    if (ChatViewCell* cell = visibleBubble(message)) {
        if (auto shown = cell->mess()) {
            shown->read_state = state;
            if (state != 0) shown->sendState = TamorMessage::kSendStateNone;
        }
        ui::View::animateWithDurationAnimations(0.3, [cell] {
            cell->updateReadState();
            cell->updateSendProgress();
        });
    }
}

void ChatViewController::setMessageDeleteState(const std::shared_ptr<TamorMessage>& message, int state) {
    if (!message) return;
    message->delete_state = state;
    if (ChatViewCell* cell = visibleBubble(message)) {
        if (auto shown = cell->mess()) shown->delete_state = state;
        ui::View::animateWithDurationAnimations(0.3, [cell] { cell->updateDeleteState(); });
    }
}

void ChatViewController::messageReadStateChanged(const core::Notification& n) {
    const core::Json& v = n.value;
    if (!v.is_object()) return;
    auto held = loadedMessages.find(core::jsonToInt64(v.value("mid", core::Json())));
    if (held == loadedMessages.end()) return;
    setMessageReadState(held->second, core::jsonToInt(v.value("read", core::Json())));
}

void ChatViewController::messageDeleteStateChanged(const core::Notification& n) {
    const core::Json& v = n.value;
    if (!v.is_object()) return;
    auto held = loadedMessages.find(core::jsonToInt64(v.value("mid", core::Json())));
    if (held == loadedMessages.end()) return;
    setMessageDeleteState(held->second, core::jsonToInt(v.value("delete", core::Json())));
}

// --- Typing and presence

void ChatViewController::userPrintUpdate(const core::Notification& n) {
    if (!currentChat_) return;
    const std::int64_t key = core::jsonToInt64(n.value);
    const bool belongs = key < 0 ? (isMultiChat() && -key == currentChat_->chat_id.toInt64())
                                 : (key > 0 && !isMultiChat() && key == currentChat_->uid.toInt64());
    if (!belongs) return;
    auto engine = MessagesController::sharedController();
    auto found = engine->printingUsers.find(MessagesController::printingKey(dialogKey()));
    const std::vector<std::shared_ptr<PrintingUser>> theirs =
        found == engine->printingUsers.end() ? std::vector<std::shared_ptr<PrintingUser>>() : found->second;
    const int o = static_cast<int>(printingUsers.size());
    const int e = static_cast<int>(theirs.size());
    const bool own = !inTranscation;
    if (own) openBatch();
    if (batch_) {
        if (isMultiChat()) {
            if (e < o)
                for (int r = 0; r < o - e; ++r) batch_->deleteRow({chat_index::kTypingSection, r});
            else if (e > o)
                for (int r = 0; r < e - o; ++r) batch_->insertRow({chat_index::kTypingSection, r});
            // Rows that stay but show someone else are reloaded (named as they were before).
            for (int j = 0; j < std::min(o, e); ++j) {
                auto a = printingUsers[static_cast<std::size_t>(j)]->u;
                auto b = theirs[static_cast<std::size_t>(j)]->u;
                const int row = o - 1 - j;
                const bool deleted = e < o && row < o - e;
                if ((a ? a->uid.toInt64() : 0) != (b ? b->uid.toInt64() : 0) && !deleted)
                    batch_->reloadRow({chat_index::kTypingSection, row});
            }
        } else if (o == 0 && e > 0) {
            batch_->insertRow({chat_index::kTypingSection, 0});
        } else if (o > 0 && e == 0) {
            batch_->deleteRow({chat_index::kTypingSection, 0});
        }
    }
    if (isMultiChat() || (o == 0) != (e == 0)) printingUsers = isMultiChat() || e > 0 ? theirs : decltype(theirs)();
    if (own) {
        updateOnlineStatus();
        closeBatch();
    }
}

void ChatViewController::updateOnlineStatus() {
    if (!currentUser || currentUser->uid.toInt64() <= 0 || alreadyChangedOnlineWithinTransaction) return;
    const bool online = currentUser->online.toInt() == 1;
    const bool own = !batch_;
    if (own) openBatch();
    if (ChatTable && batch_) {
        const int shown = ChatTable->numberOfRowsInSection(chat_index::kLastSeenSection);
        if (online && shown > 0) {
            batch_->deleteRow({chat_index::kLastSeenSection, 0});
            if (inTranscation) alreadyChangedOnlineWithinTransaction = true;
        } else if (!online && shown == 0) {
            batch_->insertRow({chat_index::kLastSeenSection, 0});
            if (inTranscation) alreadyChangedOnlineWithinTransaction = true;
        }
    }
    if (onlineLabel) onlineLabel->setHidden(!online);
    if (own) closeBatch();
}

void ChatViewController::userBecomeOnlineOrOffline(const core::Notification& n) {
    if (currentUser && core::jsonToInt64(n.value) == currentUser->uid.toInt64()) updateOnlineStatus();
}

// --- Chat members and details

void ChatViewController::userDidAddedOrRemovedFromChat(const core::Notification& n, int delta) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || !isMultiChat()) return;
    core::Json chatId;
    if (auto add = std::dynamic_pointer_cast<messages_addChatUser_req>(request); add && delta > 0)
        chatId = add->chat_id.value().value_or(core::Json());
    if (auto remove = std::dynamic_pointer_cast<messages_removeChatUser_req>(request); remove && delta < 0)
        chatId = remove->chat_id.value().value_or(core::Json());
    if (core::jsonToInt64(chatId) != currentChat_->chat_id.toInt64()) return;
    TamorValue answer;
    if (auto r = request->responseAs<messages_addChatUser_res>()) answer = r->response;
    if (auto r = request->responseAs<messages_removeChatUser_res>()) answer = r->response;
    if (answer.toInt64() == 0) return;
    currentChat_->users_count = currentChat_->users_count.toInt64() + delta;
    updateGroupBarButtonForOrientation(ui::Application::sharedApplication().statusBarOrientation());
}

void ChatViewController::chatInfoDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<messages_getChat_req>();
    if (!request || !isMultiChat()) return;
    if (request->chat_id.asInt64() != currentChat_->chat_id.toInt64()) return;
    auto response = request->responseAs<messages_getChat_res>();
    if (!response) return;
    const core::Json& users = response->users.json();
    currentChat_->users_count = static_cast<std::int64_t>(users.is_array() ? users.size() : 0);
    currentChat_->title = response->title;
    setTitleHeader(response->title.toString());
    updateGroupBarButtonForOrientation(ui::Application::sharedApplication().statusBarOrientation());
}

void ChatViewController::forwardedUsersDidLoaded() { reloadTable(); }

void ChatViewController::photoMessageUploadingProgressChanged(const core::Notification& n) {
    if (!UploadingProgress || uploads.total() <= 0) return;
    UploadingProgress->setProgress(uploads.progress(core::jsonToDouble(n.value)));
}
