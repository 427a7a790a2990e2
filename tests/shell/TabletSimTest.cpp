// The tablet root against the simulator: the menu's counters follow the service's unread
// counts, the dialogs, a conversation and a profile stack three panes, a drag on real touches
// snaps, and pulling the first pane far right closes the conversation, which keeps its draft.
#include <gtest/gtest.h>

#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shell/ContainerViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/ScreenRoles.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"
#include "shell/iPadMenuViewController.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

// A conversation pane that, like the real one, writes its unsent text to the cache when it
// is closed.
struct DraftingChat : ui::ViewController, ChatScreen, ForceClosableScreen {
    explicit DraftingChat(std::shared_ptr<TamorMessage> d) : dialog(std::move(d)) {}
    void loadView() override { setView(std::make_shared<ui::View>(ui::Rect{0, 0, 480, 1004})); }
    std::shared_ptr<TamorMessage> currentChat() const override { return dialog; }
    void forceClose() override {
        APIStorage::sharedStorage()->saveChatDataForUidWithMessageAndAttachments(
            MessagesController::dialogKey(*dialog), draft, Json::array());
    }
    std::shared_ptr<TamorMessage> dialog;
    std::string draft = "half a thought";
};

class TabletSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        core::Device::configure(core::DeviceProfile::tablet());
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
        core::NotificationCenter::defaultCenter().addObserver(this, kCountersDidChanged, [this](const core::Notification& n) {
            notes.push_back(n);
        });
        ShellNeighbours::setChatScreenFactory([this](const std::shared_ptr<TamorMessage>& d) {
            chat = std::make_shared<DraftingChat>(d);
            return chat;
        });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        iPadMainViewController::CleanInstance();
        window.reset();
        chat.reset();
        ShellNeighbours::reset();
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
    }
    std::string badge(int row) {
        auto menu = iPadMainViewController::Instance()->menuViewController();
        auto cell = menu->table()->cellForRowAtIndexPath({0, row});
        for (const auto& v : cell->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && v->tag() == 4 && !v->isHidden())
                return label->text();
        return "";
    }
    const std::vector<ui::ViewControllerPtr>& panes() {
        return iPadMainViewController::Instance()->panestackViewController()->viewControllersStack();
    }
    void drag(ui::Point from, double dx) {
        window->touchDown(0, from);
        for (int i = 1; i <= 12; ++i) window->touchMove(0, {from.x + dx * i / 12, from.y});
        window->touchUp(0, {from.x + dx, from.y});
    }
    bool settle() {  // the snap and the bounce run on the main loop
        bool done = false;
        core::RunLoop::main().addTimer(0.8, 0, [&] { done = true; });
        return core::RunLoop::main().runUntil([&] { return done; }, 5);
    }

    testsupport::TempDir dir;
    std::vector<core::Notification> notes;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DraftingChat> chat;
};

TEST_F(TabletSim, CountersPanesDragAndCloseAll) {
    auto root = iPadMainViewController::init();
    window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto engine = MessagesController::sharedController();

    // The Messages row shows the service's unread count, and follows it.
    enginetest::waitForPost(notes, kCountersDidChanged);
    ASSERT_TRUE(engine->counters);
    const std::int64_t unread = engine->counters->messages.toInt64();
    ASSERT_GT(unread, 0);
    EXPECT_EQ(badge(iPadMenuViewController::kMessagesRow), std::to_string(unread));
    sim_->control("message", {{"from", 5}, {"to", 1}, {"body", "one more"}});
    engine->updateUnreadMessages();
    const std::string more = std::to_string(unread + 1);
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return badge(iPadMenuViewController::kMessagesRow) == more; }, 15))
        << badge(iPadMenuViewController::kMessagesRow);

    // Dialogs from the menu, a conversation through the engine's route, a profile from it.
    auto menu = root->menuViewController();
    menu->tableViewDidSelectRowAtIndexPath(*menu->table(), {0, iPadMenuViewController::kMessagesRow});
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !engine->dialogsArray.empty(); }, 15));
    ChatScreens::shared()->showChatForDialog(engine->dialogsArray.front());
    ASSERT_TRUE(chat);
    auto profile = ShellNeighbours::makeTab(ShellNeighbours::Tab::Wall);
    iPadMainViewController::pushViewControllerFromController(profile, chat);
    ASSERT_EQ(panes().size(), 3u);
    EXPECT_EQ(panes()[0], menu->messagesView());
    EXPECT_EQ(panes()[1], chat);
    EXPECT_EQ(panes()[2], profile);
    EXPECT_EQ(ChatScreens::shared()->openChat(), chat->dialog);  // the profile is right of it: the chat is left
    ASSERT_TRUE(settle());

    // A drag right on the profile: it comes off the collapsed chat and snaps onto its edge.
    drag({288 + 200, 520}, 200);
    ASSERT_TRUE(settle());
    EXPECT_EQ(profile->view()->frame().origin.x, 256);
    EXPECT_EQ(chat->view()->frame().origin.x, PaneStackModel::kCollapsed);

    // Back to the profile alone on the right, then pop it: the chat and the dialogs remain.
    iPadMainViewController::popViewController();
    ASSERT_EQ(panes().size(), 2u);
    ASSERT_TRUE(settle());

    // Pulling the dialogs far right closes the conversation, which keeps its draft.
    drag({288 + 40, 520}, 1600);
    ASSERT_TRUE(settle());
    ASSERT_EQ(panes().size(), 1u);
    EXPECT_EQ(panes()[0]->view()->frame().origin.x, 0);
    std::string saved;
    Json attachments;
    ASSERT_TRUE(APIStorage::sharedStorage()->loadChatDataForUidWithMessageAndAttachments(
        MessagesController::dialogKey(*chat->dialog), &saved, &attachments));
    EXPECT_EQ(saved, "half a thought");
}

}  // namespace
