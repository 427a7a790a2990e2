// The conversation screen against the simulator, wired as the program wires it: the shared
// engine with its long poll, the shared cache, the screen's table in a view on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatViewController.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kDemo = 1;
constexpr std::int64_t kFriend = 2;
constexpr std::int64_t kLongHistoryPeer = 3;  // 26 messages with the demo member

class ChatScreenSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        sim_->control("clear");
        APIStorage::sharedStorage()->addUser(
            TamorUser::initWithDictionary({{"uid", kFriend}, {"first_name", "Brisa"}, {"online", 1}}));
    }
    void TearDown() override {
        for (auto& s : screens) s->forceClose();
        screens.clear();
        engine()->cleanUp();
        core::Clock::setNow(std::nullopt);
        ui::Application::sharedApplication().resetForTesting();
        enginetest::forgetSession(*sim_);
    }

    static std::shared_ptr<MessagesController> engine() { return MessagesController::sharedController(); }
    static core::RunLoop& loop() { return core::RunLoop::main(); }

    std::shared_ptr<ChatViewController> open(std::int64_t uid) {
        auto dialog = std::make_shared<TamorMessage>();
        dialog->uid = uid;
        auto screen = ChatViewController::initWithChat(dialog);
        screen->view()->setFrame({0, 0, 320, 416});
        screen->viewWillAppear(false);
        screen->view()->layoutIfNeeded();
        screens.push_back(screen);
        return screen;
    }

    // The mids the table shows in its day sections, newest first (bottom of the screen up).
    static std::vector<std::int64_t> shownMids(ChatViewController& s) {
        std::vector<std::int64_t> mids;
        ui::TableView& t = *s.ChatTable;
        const int k = static_cast<int>(s.dialogHistoryKeysArray.size());
        for (int section = chat_index::kFirstDaySection; section <= k + 1; ++section)
            for (int row = 0; row < t.numberOfRowsInSection(section); ++row)
                if (auto m = s.messageAtIndexPath({section, row})) mids.push_back(m->mid.toInt64());
        return mids;
    }

    std::int64_t inject(const std::string& body) {
        Json sent = sim_->control("message", {{"from", kFriend}, {"to", kDemo}, {"body", body}});
        EXPECT_TRUE(sent.contains("mid")) << sent.dump();
        return core::jsonInt64(sent, "mid");
    }

    void startPolling() {
        engine()->getLongPollServer();
        ASSERT_TRUE(loop().runUntil([&] { return engine()->longPollOperation && engine()->l_server; }, 10));
    }

    static std::vector<std::string> calledMethods() {
        std::vector<std::string> out;
        const Json received = sim_->control("received");
        for (const Json& call : received["calls"])
            if (call.contains("name")) out.push_back(call["name"].get<std::string>());
        return out;
    }

    testsupport::TempDir settings;
    std::vector<std::shared_ptr<ChatViewController>> screens;
};

}  // namespace

TEST_F(ChatScreenSim, OpensWithTheCachedPageThenTheServicesAndPagesBackToTheStart) {
    // Two messages of the dialog are already cached: they show before the service answers.
    auto cached = [](std::int64_t mid, double date) {
        return TamorMessage::initWithDictionary(
            {{"mid", mid}, {"uid", kLongHistoryPeer}, {"date", date}, {"out", 0}, {"read_state", 1}, {"body", "cached"}});
    };
    APIStorage::sharedStorage()->insertMessagesToChat({cached(900001, 1.6e9), cached(900002, 1.6e9 + 60)},
                                                      kLongHistoryPeer);
    auto screen = open(kLongHistoryPeer);
    ASSERT_TRUE(loop().runUntil([&] { return shownMids(*screen).size() == 2; }, 10));
    EXPECT_EQ(shownMids(*screen), (std::vector<std::int64_t>{900002, 900001}));

    // The newest service page follows as an update; its oldest message is not held, so the
    // cached pair gives way to it.
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages.size() == 26; }, 10));
    EXPECT_EQ(shownMids(*screen).size(), 26u);
    EXPECT_FALSE(screen->loadedMessages.count(900001));
    const auto mids = shownMids(*screen);
    EXPECT_TRUE(std::is_sorted(mids.rbegin(), mids.rend())) << "newest message at the bottom";

    // Scrolling to the top shows the history row, which pages back: the cache has nothing
    // older, the service neither, and the row then shows the count.
    ui::TableView& table = *screen->ChatTable;
    ASSERT_TRUE(loop().runUntil(
        [&] {
            table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
            table.layoutIfNeeded();
            return screen->endReached && !screen->loading;
        },
        10));
    EXPECT_TRUE(screen->cacheEnded);
    const auto methods = calledMethods();
    EXPECT_GE(std::count(methods.begin(), methods.end(), "execute"), 2);
}

TEST_F(ChatScreenSim, LiveMessagesReadStateDeletionTypingAndReadMarks) {
    startPolling();
    if (HasFatalFailure()) return;
    auto screen = open(kFriend);
    ASSERT_TRUE(loop().runUntil([&] { return !screen->loading; }, 10));
    const std::size_t before = screen->loadedMessages.size();

    // A message from the peer comes through the long poll and lands at the bottom.
    const std::int64_t mid = inject("are you there?");
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages.count(mid) > 0; }, 10));
    EXPECT_EQ(screen->loadedMessages.size(), before + 1);
    EXPECT_EQ(shownMids(*screen).front(), mid);
    EXPECT_TRUE(screen->ChatTable->cellForRowAtIndexPath({chat_index::kFirstDaySection, 0}));

    // Shown and on screen, it is marked read on the service within a tick of the read timer.
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages[mid]->read_state.toInt() == 1; }, 5));
    ASSERT_TRUE(loop().runUntil(
        [&] {
            const Json received = sim_->control("received");
            for (const Json& call : received["calls"])
                if (call.value("name", "") == "messages.markAsRead" && call.dump().find(std::to_string(mid)) != std::string::npos)
                    return true;
            return false;
        },
        5));

    // Deleted on the service: the bubble fades to its deleted look.
    sim_->control("event", {{"to", kDemo}, {"update", {2, mid, 128, kFriend}}});
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages[mid]->delete_state.toInt() != 0; }, 10));
    auto cell = std::dynamic_pointer_cast<ChatViewCell>(
        screen->ChatTable->cellForRowAtIndexPath({chat_index::kFirstDaySection, 0}));
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->contentView()->alpha(), 0.3);

    // The peer types: the typing row shows, and goes when the mark expires.
    sim_->control("typing", {{"from", kFriend}, {"to", kDemo}});
    ASSERT_TRUE(loop().runUntil([&] { return screen->ChatTable->numberOfRowsInSection(chat_index::kTypingSection) == 1; }, 10));
    core::Clock::setNow(core::Clock::now());
    core::Clock::advance(6);
    ASSERT_TRUE(loop().runUntil([&] { return screen->ChatTable->numberOfRowsInSection(chat_index::kTypingSection) == 0; }, 5));
}

TEST_F(ChatScreenSim, TheCountAboveAnEmptyHistoryGoesWithItsFirstMessage) {
    constexpr std::int64_t kQuietPeer = 6;  // no messages with the demo member
    startPolling();
    if (HasFatalFailure()) return;
    APIStorage::sharedStorage()->addUser(TamorUser::initWithDictionary({{"uid", kQuietPeer}, {"first_name", "Q"}}));
    auto screen = open(kQuietPeer);
    ASSERT_TRUE(loop().runUntil([&] { return !screen->loading && screen->endReached; }, 10));
    auto countShown = [&]() -> std::string {
        ui::TableView& t = *screen->ChatTable;
        t.layoutIfNeeded();
        const int section = chat_index::historySection(static_cast<int>(screen->dialogHistoryKeysArray.size()));
        auto cell = t.cellForRowAtIndexPath({section, 0});
        if (!cell) return "(no row)";
        for (const auto& v : cell->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && !label->isHidden() && !label->text().empty())
                return label->text();
        return "(no count)";
    };
    ASSERT_EQ(countShown(), core::Strings::localized("No messages"));

    Json sent = sim_->control("message", {{"from", kQuietPeer}, {"to", kDemo}, {"body", "Hello there"}});
    const std::int64_t mid = core::jsonInt64(sent, "mid");
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages.count(mid) > 0; }, 10));
    const std::string count = countShown();
    EXPECT_NE(count, core::Strings::localized("No messages"));
    EXPECT_NE(count.find('1'), std::string::npos) << count;
}

TEST_F(ChatScreenSim, OwnMessageReadByThePeerFlipsItsState) {
    startPolling();
    if (HasFatalFailure()) return;
    auto screen = open(kFriend);
    ASSERT_TRUE(loop().runUntil([&] { return !screen->loading; }, 10));
    Json own = sim_->control("call", {{"as", kDemo}, {"method", "messages.send"},
                                      {"params", {{"uid", kFriend}, {"message", "see you at noon"}}}});
    const std::int64_t mid = core::jsonInt64(own, "response");
    ASSERT_GT(mid, 0) << own.dump();
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages.count(mid) > 0; }, 10));
    EXPECT_EQ(screen->loadedMessages[mid]->read_state.toInt(), 0);
    sim_->control("call", {{"as", kFriend}, {"method", "messages.markAsRead"}, {"params", {{"mids", std::to_string(mid)}}}});
    ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages[mid]->read_state.toInt() == 1; }, 10));
}

// The draft is in the cache as soon as it changes (a kill with the screen open loses nothing
// already typed or picked), stays there while the dialog is open again, and goes when the
// screen closes with nothing composed.
TEST_F(ChatScreenSim, ADraftIsStoredAsItChangesAndIsThereWhenTheDialogOpensAgain) {
    auto storage = APIStorage::sharedStorage();
    auto stored = [&] {
        storage->queue().drain();
        std::string text;
        core::Json list;
        if (!storage->loadChatDataForUidWithMessageAndAttachments(kFriend, &text, &list)) return std::string("none");
        return text + "|" + std::to_string(list.is_array() ? list.size() : 0);
    };
    auto screen = open(kFriend);
    screen->MessageField->textView()->insertText("half a thought ");
    EXPECT_EQ(stored(), "half a thought |0");
    auto photo = std::make_shared<TamorPhoto>();
    photo->pid = 5;
    photo->owner_id = kFriend;
    screen->didSelectPhoto(photo);
    EXPECT_EQ(stored(), "half a thought |1");
    screen->forceClose();

    auto again = open(kFriend);
    EXPECT_EQ(again->MessageField->text(), "half a thought ");
    EXPECT_EQ(again->attachments.size(), 1u);
    EXPECT_EQ(stored(), "half a thought |1");
    // Cleared and closed, none is kept; after the close nothing the screen does writes one.
    again->MessageField->setText("");
    again->attachments.clear();
    again->forceClose();
    EXPECT_EQ(stored(), "none");
    again->MessageField->textView()->insertText("after the close");
    EXPECT_EQ(stored(), "none");
}

// The read timer marks only messages with a service id, sends nothing and leaves the badge
// alone when it marked nothing, and lowers the badge by the number it marked.
TEST_F(ChatScreenSim, TheReadTimerMarksOnlyWhatItCanAndCountsTheBadgeByIt) {
    auto screen = open(kFriend);
    auto& app = ui::Application::sharedApplication();
    auto message = [](const TamorValue& mid) {
        auto m = std::make_shared<TamorMessage>();
        m->mid = mid;
        m->uid = kFriend;
        return m;
    };
    auto markCalls = [] {
        int n = 0;
        const Json received = sim_->control("received");
        for (const Json& call : received["calls"]) n += call.value("name", "") == "messages.markAsRead";
        return n;
    };
    app.setApplicationIconBadgeNumber(5);
    screen->markAsReadArr = {message(TamorValue()), message(-4)};
    screen->markAsReadProc();
    loop().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
    EXPECT_EQ(markCalls(), 0);
    EXPECT_EQ(screen->markAsReadArr.size(), 2u);  // still waiting for their ids

    screen->markAsReadArr.push_back(message(70001));
    screen->markAsReadArr.push_back(message(70002));
    screen->markAsReadProc();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    EXPECT_EQ(screen->markAsReadArr.size(), 2u);
    EXPECT_TRUE(loop().runUntil([&] { return markCalls() == 1; }, 5));

    // Covered by another screen, nothing is marked.
    screen->viewWillDisappear(false);
    screen->markAsReadArr.push_back(message(70003));
    screen->markAsReadProc();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
}
