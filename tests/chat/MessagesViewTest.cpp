// The dialogs tab over a list set by hand: paging that stops when a page brings nothing new,
// the count row, chat avatars by member count, previews of attachments, and deleting.
#include <gtest/gtest.h>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorMessage.h"
#include "chat/MessagesView.h"
#include "chat/MessagesViewCell.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"

namespace {

class MessagesViewList : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::sharedApplication().resetForTesting();
        engine = MessagesController::sharedController();
        engine->cleanUp();
        engine->setRequestSender([this](const std::shared_ptr<TamorRequest>& r) { sent.push_back(r); });
        screen = MessagesView::init();
        screen->view();
        table = screen->MessagesTable;
    }
    void TearDown() override {
        screen.reset();
        engine->cleanUp();
        engine->setRequestSender(nullptr);
        ui::Application::sharedApplication().resetForTesting();
    }
    std::shared_ptr<TamorMessage> addDialog(std::int64_t uid) {
        auto m = std::make_shared<TamorMessage>();
        m->mid = uid;
        m->uid = uid;
        m->date = 1700000000 - uid;
        m->read_state = 1;
        m->body = "hi";
        engine->dialogsArray.push_back(m);
        engine->dialogsByUids[uid] = m;
        return m;
    }
    void showRow(int row) { screen->tableViewCellForRowAtIndexPath(*table, {0, row}); }
    std::string countText() {
        auto cell = screen->tableViewCellForRowAtIndexPath(*table, {0, table->numberOfRowsInSection(0) - 1});
        return std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(MessagesView::kCountLabelTag))->text();
    }

    std::shared_ptr<MessagesController> engine;
    std::vector<std::shared_ptr<TamorRequest>> sent;
    std::shared_ptr<MessagesView> screen;
    std::shared_ptr<ui::TableView> table;
};

TEST_F(MessagesViewList, PagingAsksAgainOnlyAfterAPageThatBroughtNewDialogs) {
    for (int uid = 1; uid <= 30; ++uid) addDialog(uid);
    engine->dialogsCount = 100;
    table->reloadData();

    showRow(5);  // far from the end: nothing
    EXPECT_TRUE(sent.empty());
    showRow(29);
    ASSERT_EQ(sent.size(), 1u);
    showRow(28);  // in flight: not again
    EXPECT_EQ(sent.size(), 1u);

    // The page came back with nothing new (the dialogs shifted between pages): no new request,
    // however often the last rows are shown.
    engine->currentLoadingDialogsInProgress = false;
    core::NotificationCenter::defaultCenter().postValue(kDialogsDidFinishLoadingWithStatus, 2);
    for (int i = 0; i < 3; ++i) showRow(29);
    EXPECT_EQ(sent.size(), 1u);

    // A page that brought a dialog lets the next one go; so does a fresh first page.
    addDialog(31);
    showRow(30);
    EXPECT_EQ(sent.size(), 2u);
    engine->currentLoadingDialogsInProgress = false;
    showRow(30);
    EXPECT_EQ(sent.size(), 2u);
    core::NotificationCenter::defaultCenter().postValue(kDialogsDidFinishLoadingWithStatus, 1);
    showRow(30);
    EXPECT_EQ(sent.size(), 3u);

    // A list that holds every dialog asks no more.
    engine->currentLoadingDialogsInProgress = false;
    engine->dialogsCount = 31;
    core::NotificationCenter::defaultCenter().postValue(kDialogsDidFinishLoadingWithStatus, 1);
    showRow(30);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(MessagesViewList, CountRowAndDeletingTheOnlyDialog) {
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(countText(), core::Strings::localized("No dialog"));
    EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(*table, {0, 0}));

    addDialog(7);
    table->reloadData();
    EXPECT_TRUE(screen->tableViewCanEditRowAtIndexPath(*table, {0, 0}));
    EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(*table, {0, 1}));
    screen->tableViewCommitEditingStyleForRowAtIndexPath(*table, ui::TableViewCellEditingStyle::Delete, {0, 0});
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    screen->alertViewDidDismissWithButtonIndex(*alerts.front(), 1);
    EXPECT_TRUE(engine->dialogsArray.empty());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front()->getMethodName(), "/method/messages.deleteDialog");
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(countText(), core::Strings::localized("No dialog"));
}

TEST_F(MessagesViewList, ADialogThatLeftTheListWhileAskingIsNotDeleted) {
    addDialog(7);
    table->reloadData();
    screen->tableViewCommitEditingStyleForRowAtIndexPath(*table, ui::TableViewCellEditingStyle::Delete, {0, 0});
    engine->dialogsArray.clear();  // a reload replaced the list meanwhile
    screen->alertViewDidDismissWithButtonIndex(*ui::AlertView::visibleAlerts().front(), 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MessagesViewList, ChatAvatarsFollowTheActiveMembers) {
    struct Case {
        const char* active;
        std::vector<ui::Rect> frames;  // of the shown avatars, in order
    };
    const Case cases[] = {
        {"", {}},
        {"11", {{9, 9, 50, 50}}},
        {"11,12", {{9, 9, 24, 50}, {35, 9, 24, 50}}},
        {"11,12,13", {{9, 9, 24, 50}, {35, 9, 24, 24}, {35, 35, 24, 24}}},
        {"11,12,13,14,15", {{9, 9, 24, 24}, {35, 9, 24, 24}, {9, 35, 24, 24}, {35, 35, 24, 24}}},
    };
    auto chat = addDialog(1);
    chat->chat_id = 3;
    chat->title = "Trip";
    auto cell = MessagesViewCell::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        chat->chat_active = c.active;
        screen->configureDialogCell(*cell, 0);
        EXPECT_EQ(cell->nameLabel->text(), "Trip");
        const std::shared_ptr<ui::ImageView> views[] = {cell->avatar1Image, cell->avatar2Image, cell->avatar3Image,
                                                         cell->avatar4Image};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(views[i]->isHidden(), i >= c.frames.size()) << i;
            if (i < c.frames.size()) {
                EXPECT_EQ(views[i]->frame(), c.frames[i]) << i;
            }
        }
    }
}

TEST_F(MessagesViewList, PreviewOfAMessageWithoutText) {
    auto dialog = addDialog(1);
    dialog->body = "";
    auto cell = MessagesViewCell::create();
    screen->configureDialogCell(*cell, 0);
    EXPECT_EQ(cell->messageLabel->text(), "");

    const std::pair<const char*, const char*> words[] = {
        {"photo", "photo"}, {"message", "ResendMessages"}, {"geo", "Place"}, {"sticker", "Attachments"}};
    for (const auto& [type, key] : words) {
        auto attachment = std::make_shared<TamorAttachment>();
        attachment->type = type;
        dialog->attachments = std::vector<std::shared_ptr<TamorAttachment>>{attachment};
        screen->configureDialogCell(*cell, 0);
        EXPECT_EQ(cell->messageLabel->text(), core::Strings::localized(key)) << type;
    }
}

TEST_F(MessagesViewList, NewMessageButtonOpensTheInstalledPicker) {
    screen->newMessageButtonPressed();  // nothing installed: nothing happens
    MessagesView* from = nullptr;
    MessagesView::setNewMessageOpener([&](MessagesView& screen) { from = &screen; });
    screen->NewMessageButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    MessagesView::setNewMessageOpener(nullptr);
    EXPECT_EQ(from, screen.get());
}

}  // namespace
