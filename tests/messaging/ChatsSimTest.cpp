// Chats, search and a photo message against the simulator through the shared API client: a
// chat is created, retitled, gains and loses a member and is found by the search; a picture is
// uploaded with progress and sent as a message's attachment that the peer then sees.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

class ChatsSim : public enginetest::SimulatorSuite {
protected:

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            // The transport's operations post from the network thread; the engine posts on this one.
            if (!core::RunLoop::isMainThread()) return;
            notes.push_back(n);
        });
        engine = MessagesController::create();
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        if (engine) {
            engine->cancelUpload();
            engine->cleanUp();
        }
        engine.reset();
        enginetest::forgetSession(*sim_);
    }

    core::Notification waitFor(const std::string& name) { return enginetest::waitForPost(notes, name); }
    // A method's answer as member `as` sees it, straight from the simulator.
    static Json callAs(std::int64_t as, const std::string& method, const Json& params) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", params}})["response"];
    }

    testsupport::TempDir dir;
    std::shared_ptr<MessagesController> engine;
    std::vector<core::Notification> notes;
};


std::shared_ptr<TamorUser> member(std::int64_t uid) {
    auto u = std::make_shared<TamorUser>();
    u->uid = uid;
    return u;
}

TEST_F(ChatsSim, AChatIsCreatedRetitledChangedInMembersAndFound) {
    engine->createDialogWithTitle({2, 3}, "Weekend plans");
    const std::int64_t chatId = core::jsonToInt64(waitFor(kChatDidCreated).value);
    ASSERT_GT(chatId, 0);

    engine->changeChatTitleToTitle(chatId, "Hiking weekend");
    // The title change is not awaited: watch the service take it.
    for (int i = 0; i < 200 && callAs(1, "messages.getChat", {{"chat_id", chatId}})["title"] != "Hiking weekend"; ++i)
        core::RunLoop::main().runUntil([] { return false; }, 0.02);
    EXPECT_EQ(callAs(1, "messages.getChat", {{"chat_id", chatId}})["title"], "Hiking weekend");

    engine->addUserToChat(member(4), chatId);
    auto added = waitFor(kUserDidAddedToChat).objectAs<messages_addChatUser_req>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->responseAs<messages_addChatUser_res>()->response.toInt64(), 1);
    engine->removeUserFromChat(member(3), chatId);
    auto removed = waitFor(kUserDidRemovedFromChat).objectAs<messages_removeChatUser_req>();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->responseAs<messages_removeChatUser_res>()->response.toInt64(), 1);

    auto request = engine->loadChatUsers(chatId);
    EXPECT_EQ(waitFor(kChatListDidFinishLoading).object, request);
    auto users = request->responseAs<messages_getChatUsers_res>();
    ASSERT_TRUE(users && users->users);
    std::vector<std::int64_t> uids;
    for (const auto& u : *users->users) uids.push_back(u->uid.toInt64());
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<std::int64_t>{1, 2, 4}));

    engine->searchDialogs("hiking");
    EXPECT_EQ(waitFor(kSearchResultsUpdated).value, 1);
    bool found = false;
    for (const auto& item : engine->searchResultMessages)
        if (auto chat = std::dynamic_pointer_cast<TamorChat>(item)) found |= chat->chat_id.toInt64() == chatId;
    EXPECT_TRUE(found);
}

TEST_F(ChatsSim, APhotoIsUploadedAndSentAsAnAttachment) {
    const std::string path = (dir.path() / "picture.jpg").string();
    std::ofstream(path, std::ios::binary) << std::string(150000, 'x');

    engine->uploadImage(path);
    auto saved = waitFor(kImageDidUploaded).objectAs<photos_saveMessagesPhoto_res>();
    ASSERT_TRUE(saved);
    std::vector<double> progress;
    for (const auto& n : notes)
        if (n.name == kPhotoMessageUploadingProgressChanged) progress.push_back(n.value.get<double>());
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    auto message = std::make_shared<TamorMessage>();
    message->uid = 2;
    message->out = 1;
    message->date = static_cast<std::int64_t>(core::Clock::now());
    message->isSending = true;
    const std::string attach = "photo" + saved->owner_id.toString() + "_" + saved->pid.toString();
    engine->sendMessageWithAttachWithForwarded(message, attach, std::nullopt);
    waitFor(kMessageDidSended);
    ASSERT_GT(message->mid.toInt64(), 0);

    Json got = callAs(2, "messages.getById", {{"mids", message->mid.toInt64()}});
    ASSERT_TRUE(got.is_array() && got.size() == 2) << got.dump();
    const Json& attachment = got[1]["attachments"][0];
    EXPECT_EQ(attachment["type"], "photo");
    EXPECT_EQ(attachment["photo"]["pid"], saved->pid.json());
}

}  // namespace
