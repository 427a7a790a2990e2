// The dialogs tab against the simulator, in a world with more dialogs than one page: it lists
// them with names and previews, pages to the end, follows a new message to the top with the
// tab badge, opens a conversation, and deletes a dialog on the service after confirmation.
#include <gtest/gtest.h>

#include <fstream>

#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/GroupSearchCell.h"
#include "chat/MessagesView.h"
#include "chat/MessagesViewCell.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/ShellNeighbours.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr int kExtraMembers = 70;
constexpr std::int64_t kFirstExtra = 5000;

// The demo world plus members who each wrote one old message to the demo member, so that the
// dialogs fill two pages and a half.
std::string writeLargerWorld(const testsupport::TempDir& dir) {
    std::ifstream in(sim::Simulator::defaultWorldPath());
    Json world = Json::parse(in);
    const Json model = world["members"][1];
    std::int64_t mid = 900000;
    for (int i = 0; i < kExtraMembers; ++i) {
        Json member = model;
        member["uid"] = kFirstExtra + i;
        member["first_name"] = "Extra" + std::to_string(i);
        member["login"] = "extra" + std::to_string(i) + "@tamor.example";
        world["members"].push_back(member);
        world["messages"].push_back({{"mid", mid++},
                                     {"from_id", kFirstExtra + i},
                                     {"to", world["demo_uid"]},
                                     {"date", world["time_base"].get<std::int64_t>() - 86400 * 30 - i * 60},
                                     {"body", "hello " + std::to_string(i)},
                                     {"read_state", 1}});
    }
    std::string path = (dir.path() / "world.json").string();
    std::ofstream(path) << world.dump();
    return path;
}

class MessagesViewSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        sim::SimulatorOptions options;
        options.worldPath = writeLargerWorld(*dir_);
        sim_ = new sim::Simulator(options);
        enginetest::startTrusted(*sim_);
    }
    static void TearDownTestSuite() {
        enginetest::stopTrusted(sim_);
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        core::NotificationCenter::defaultCenter().addObserver(this, kDialogsDidFinishLoadingWithStatus,
                                                              [this](const core::Notification& n) {
                                                                  statuses.push_back(core::jsonToInt(n.value));
                                                              });
        ShellNeighbours::setChatScreenFactory([this](const std::shared_ptr<TamorMessage>& d) {
            opened.push_back(d);
            return std::make_shared<ui::ViewController>();
        });
        engine = MessagesController::sharedController();
        screen = MessagesView::init();
        nav = ui::NavigationController::initWithRootViewController(screen);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        table = screen->MessagesTable;
        ASSERT_TRUE(table);
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        window.reset();
        nav.reset();
        screen.reset();
        table.reset();
        engine->cleanUp();
        ShellNeighbours::reset();
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
    }

    // Runs until one more list change than before has landed and no page is in flight.
    bool waitForList() {
        const std::size_t before = statuses.size();
        return core::RunLoop::main().runUntil(
            [&] { return statuses.size() > before && !engine->currentLoadingDialogsInProgress; }, 15);
    }
    std::shared_ptr<MessagesViewCell> dialogCell(int row) {
        return std::dynamic_pointer_cast<MessagesViewCell>(screen->tableViewCellForRowAtIndexPath(*table, {0, row}));
    }
    std::string lastRowText() {
        auto cell = screen->tableViewCellForRowAtIndexPath(*table, {0, table->numberOfRowsInSection(0) - 1});
        auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(MessagesView::kCountLabelTag));
        return label && !label->isHidden() ? label->text() : "";
    }
    int rowOf(std::int64_t uid) {
        for (std::size_t i = 0; i < engine->dialogsArray.size(); ++i)
            if (engine->dialogsArray[i]->uid.toInt64() == uid && engine->dialogsArray[i]->chat_id.toInt64() == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Shows the rows near the end of the list the way scrolling does, until no page is asked for.
    void pageToTheEnd() {
        for (int round = 0; round < 10; ++round) {
            const std::size_t before = statuses.size();
            screen->tableViewCellForRowAtIndexPath(*table, {0, table->numberOfRowsInSection(0) - 2});
            if (!engine->currentLoadingDialogsInProgress) return;
            ASSERT_TRUE(core::RunLoop::main().runUntil(
                [&] { return statuses.size() > before && !engine->currentLoadingDialogsInProgress; }, 15));
            table->reloadData();
        }
    }

    static inline testsupport::TempDir* dir_ = nullptr;
    static inline sim::Simulator* sim_ = nullptr;
    testsupport::TempDir settings;
    std::vector<int> statuses;
    std::vector<std::shared_ptr<TamorMessage>> opened;
    std::shared_ptr<MessagesController> engine;
    std::shared_ptr<MessagesView> screen;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
};

TEST_F(MessagesViewSim, ListsPagesToTheEndFollowsANewMessageAndOpensIt) {
    screen->checkData();
    ASSERT_TRUE(waitForList());
    ASSERT_EQ(engine->dialogsArray.size(), static_cast<std::size_t>(MessagesController::kDialogsPageSize));
    EXPECT_EQ(table->numberOfRowsInSection(0), MessagesController::kDialogsPageSize + 1);

    // Rows carry the peer's name and the last message, read from the engine's list.
    const int extraRow = rowOf(kFirstExtra);
    ASSERT_GE(extraRow, 0);
    auto cell = dialogCell(extraRow);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel->text().rfind("Extra0", 0), 0u) << cell->nameLabel->text();
    EXPECT_EQ(cell->messageLabel->text(), "hello 0");

    // Showing the last rows pages until the list holds every dialog, then asks no more.
    pageToTheEnd();
    ASSERT_TRUE(engine->dialogsCount);
    EXPECT_EQ(static_cast<std::int64_t>(engine->dialogsArray.size()), *engine->dialogsCount);
    EXPECT_GE(engine->dialogsArray.size(), static_cast<std::size_t>(kExtraMembers));
    screen->tableViewCellForRowAtIndexPath(*table, {0, table->numberOfRowsInSection(0) - 2});
    EXPECT_FALSE(engine->currentLoadingDialogsInProgress);
    EXPECT_NE(lastRowText().find(std::to_string(engine->dialogsArray.size())), std::string::npos) << lastRowText();

    // A new message from the oldest dialog's peer: that dialog moves to the top, unread, and the
    // tab badge rises with the service's unread count.
    const std::int64_t peer = kFirstExtra + kExtraMembers - 1;
    ASSERT_GT(rowOf(peer), 0);
    engine->updateUnreadMessages();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return engine->counters != nullptr; }, 15));
    const std::int64_t unreadBefore = engine->counters->messages.toInt64();
    engine->getLongPollServer();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return engine->longPollOperation && engine->l_server; }, 15));
    sim_->control("message", {{"from", peer}, {"to", 1}, {"body", "back again"}});
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return rowOf(peer) == 0; }, 15));
    table->reloadData();
    cell = dialogCell(0);
    EXPECT_EQ(cell->messageLabel->text(), "back again");
    EXPECT_FALSE(engine->dialogsArray.front()->read_state.toBool());
    engine->updateUnreadMessages();
    const std::string badge = std::to_string(unreadBefore + 1);
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return screen->tabBarItem()->badgeValue() == badge; }, 15))
        << screen->tabBarItem()->badgeValue();

    // Tapping the row opens that dialog's conversation on the tab's navigation.
    screen->tableViewDidSelectRowAtIndexPath(*table, {0, 0});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front()->uid.toInt64(), peer);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(MessagesViewSim, ADialogDeletedAfterConfirmationIsGoneOnTheService) {
    screen->checkData();
    ASSERT_TRUE(waitForList());
    const int row = rowOf(kFirstExtra + 1);
    ASSERT_GE(row, 0);
    const int rows = table->numberOfRowsInSection(0);

    // "No" keeps it.
    screen->tableViewCommitEditingStyleForRowAtIndexPath(*table, ui::TableViewCellEditingStyle::Delete, {0, row});
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    screen->alertViewDidDismissWithButtonIndex(*alerts.front(), 0);
    EXPECT_EQ(rowOf(kFirstExtra + 1), row);

    // "Yes" takes it out of the list and the table at once, and off the service.
    screen->tableViewCommitEditingStyleForRowAtIndexPath(*table, ui::TableViewCellEditingStyle::Delete, {0, row});
    screen->alertViewDidDismissWithButtonIndex(*alerts.front(), 1);
    EXPECT_EQ(rowOf(kFirstExtra + 1), -1);
    EXPECT_EQ(table->numberOfRowsInSection(0), rows - 1);
    // The list is asked again only once the service has taken the delete, which travels on
    // its own connection and may arrive after a refresh sent at once.
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] {
            return sim_->withState([](sim::SimState& s) {
                for (const auto* m : s.world.dialog(1, kFirstExtra + 1))
                    if (!m->deletedFor.count(1)) return false;
                return true;
            });
        },
        15));
    screen->checkData();
    ASSERT_TRUE(waitForList());
    pageToTheEnd();
    EXPECT_EQ(rowOf(kFirstExtra + 1), -1);
    EXPECT_GE(rowOf(kFirstExtra + 2), 0);
}

TEST(GroupSearchCell, FacesAreLaidOutByTheNumberOfMembers) {
    using R = ui::Rect;
    const R none{};
    const struct {
        std::size_t count;
        std::array<R, 4> frames;
    } cases[] = {
        {1, {R{6, 6, 40, 40}, none, none, none}},
        {2, {R{6, 6, 19, 40}, R{27, 6, 19, 40}, none, none}},
        {3, {R{6, 6, 19, 40}, R{27, 6, 19, 19}, R{27, 27, 19, 19}, none}},
        {4, {R{6, 6, 19, 19}, R{27, 6, 19, 19}, R{6, 27, 19, 19}, R{27, 27, 19, 19}}},
        {9, {R{6, 6, 19, 19}, R{27, 6, 19, 19}, R{6, 27, 19, 19}, R{27, 27, 19, 19}}},
        {0, {R{6, 6, 19, 19}, R{27, 6, 19, 19}, R{6, 27, 19, 19}, R{27, 27, 19, 19}}},
    };
    for (const auto& c : cases) {
        const auto frames = GroupSearchCell::avatarFrames(c.count);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(frames[i], c.frames[i]) << c.count << " members, face " << i;
    }
}

TEST_F(MessagesViewSim, SearchListsMembersThenChatsAndOpensThem) {
    std::vector<int> updates;
    core::NotificationCenter::defaultCenter().addObserver(this, kSearchResultsUpdated, [&](const core::Notification& n) {
        updates.push_back(core::jsonToInt(n.value));
    });
    auto results = screen->searchController->searchResultsTableView();
    auto search = [&](const std::string& text) {
        screen->MessagesSearchBar->setText(text);
        screen->searchBarTextDidChange(*screen->MessagesSearchBar, text);
    };

    // Two letters, two searches with the whole text; the latest one's answer is what shows.
    search("Ch");
    search("Chloe");
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return engine->searchResultUser.size() == 1 && engine->searchResultMessages.empty(); }, 15));
    EXPECT_EQ(engine->searchResultUser.front()->uid.toInt64(), 3);
    EXPECT_EQ(results->numberOfRowsInSection(0), 1);
    screen->tableViewDidSelectRowAtIndexPath(*results, {0, 0});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back()->uid.toInt64(), 3);

    // A chat title: the chat row opens the chat with its members counted.
    search("Book");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return engine->searchResultMessages.size() == 1; }, 15));
    const int rows = results->numberOfRowsInSection(0);
    ASSERT_EQ(rows, static_cast<int>(engine->searchResultUser.size()) + 1);
    // Its row: the title beside four of its five members' faces.
    auto chatRow = std::dynamic_pointer_cast<GroupSearchCell>(screen->tableViewCellForRowAtIndexPath(*results, {0, rows - 1}));
    ASSERT_TRUE(chatRow);
    EXPECT_FALSE(chatRow->nameLabel->text().empty());
    for (const auto& face : chatRow->avatarImages) EXPECT_FALSE(face->isHidden());
    screen->tableViewDidSelectRowAtIndexPath(*results, {0, rows - 1});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back()->chat_id.toInt64(), 2);
    EXPECT_EQ(opened.back()->users_count.toInt64(), 5);

    // Cancelling empties the results.
    screen->searchBarCancelButtonClicked(*screen->MessagesSearchBar);
    EXPECT_TRUE(engine->searchResultUser.empty());
    EXPECT_TRUE(engine->searchResultMessages.empty());
    EXPECT_EQ(results->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->MessagesSearchBar->text(), "");
}

}  // namespace
