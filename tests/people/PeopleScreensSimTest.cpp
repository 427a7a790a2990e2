// The people screens against the simulator: the Friends tab lists the demo member's friends by
// letter, online only and through a search in the other alphabet; the friend picker makes a
// chat of two friends and opens it; the members screen adds, removes and retitles on the
// service, and turns a one-to-one dialog into a chat; the likers screen lists all likers and
// the friends among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatNotifications.h"
#include "media/MediaNotifications.h"
#include "messaging/MessagesController.h"
#include "people/ContactsController.h"
#include "people/ContactsView.h"
#include "people/FriendSections.h"
#include "people/FriendsSelectViewController.h"
#include "people/GroupListViewController.h"
#include "people/LikeUsersViewController.h"
#include "people/RepostRows.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/ShellNeighbours.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "views/LoadingView.h"

namespace {

using core::Json;

constexpr std::int64_t kViewer = 1;

class PeopleScreensSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        // Only a name the main thread posts: the transport posts others from its own thread.
        core::NotificationCenter::defaultCenter().addObserver(this, kLikeListDidLoaded, [this](const core::Notification& n) {
            notes.push_back(n);
        });
        ShellNeighbours::setChatScreenFactory([this](const std::shared_ptr<TamorMessage>& d) {
            opened.push_back(d);
            return std::make_shared<ui::ViewController>();
        });
        root = std::make_shared<ui::ViewController>();
        nav = ui::NavigationController::initWithRootViewController(root);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        window.reset();
        nav.reset();
        root.reset();
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        LoadingView::sharedLoadingView()->hide();
        ContactsController::sharedController()->cleanUp();
        MessagesController::sharedController()->cleanUp();
        ShellNeighbours::reset();
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
    }

    static Json callAs(std::int64_t as, const std::string& method, const Json& params) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", params}})["response"];
    }
    static std::set<std::int64_t> chatMembers(std::int64_t chatId) {
        std::set<std::int64_t> uids;
        const Json users = callAs(kViewer, "messages.getChatUsers", {{"chat_id", chatId}});
        if (users.is_array())
            for (const auto& u : users) uids.insert(u.is_object() ? core::jsonToInt64(u["uid"]) : core::jsonToInt64(u));
        return uids;
    }
    // Puts members in the cache as a list that showed them would.
    static void cache(const std::vector<std::int64_t>& uids) {
        std::string joined;
        for (auto uid : uids) joined += (joined.empty() ? "" : ",") + std::to_string(uid);
        const Json users = callAs(kViewer, "users.get", {{"uids", joined}, {"fields", "photo_rec,online"}});
        for (const auto& u : users) APIStorage::sharedStorage()->addUser(TamorUser::initWithDictionary(u));
    }
    static bool waitFor(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 15); }
    // The row of the main table (or the results) showing uid.
    static std::optional<ui::IndexPath> rowOf(FriendsView& list, ui::TableView& table, std::int64_t uid) {
        for (int s = 0; s < table.numberOfSections(); ++s)
            for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
                if (auto u = list.userAtIndexPath(table, {s, r}); u && u->uid.toInt64() == uid && !(s == 0 && list.needImportant))
                    return ui::IndexPath{s, r};
        return std::nullopt;
    }

    testsupport::TempDir dir;
    std::vector<core::Notification> notes;
    std::vector<std::shared_ptr<TamorMessage>> opened;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

TEST_F(PeopleScreensSim, FriendsTabListsByLetterOnlineOnlyAndFindsACyrillicNameByItsLatinSpelling) {
    auto tab = ContactsView::init();
    nav->pushViewControllerAnimated(tab, false);
    auto list = tab->view2;
    ASSERT_TRUE(waitFor([&] { return !list->loadingFriends; }));
    const std::size_t friends = list->friendsArray->size();
    ASSERT_GT(friends, 10u);
    // The data layer shares the list the tab shows.
    EXPECT_EQ(ContactsController::sharedController()->currentUserFriends, list->friendsArray);
    ASSERT_TRUE(ContactsController::sharedController()->currentUserFriendsUids);
    EXPECT_EQ(ContactsController::sharedController()->currentUserFriendsUids->size(), friends);

    // The index: search, ☆, Cyrillic letters, then Latin ones.
    const auto& index = list->sectionsArray;
    ASSERT_GE(index.size(), 4u);
    EXPECT_EQ(index[0], friend_sections::kSearchIndexTitle);
    EXPECT_EQ(index[1], friend_sections::kImportantIndexTitle);
    EXPECT_TRUE(std::is_sorted(index.begin() + 2, index.end(), friend_sections::friendSectionBefore));
    EXPECT_NE(std::find(index.begin(), index.end(), "Л"), index.end());
    EXPECT_NE(std::find(index.begin(), index.end(), "P"), index.end());
    auto& table = *list->ContactsTable;
    EXPECT_EQ(table.numberOfRowsInSection(0), 5);  // the closest five
    // Иван Лебедев stands under Л, and every letter section holds only its letter.
    auto ivan = rowOf(*list, table, 2);
    ASSERT_TRUE(ivan);
    EXPECT_EQ(table.dataSource()->tableViewTitleForHeaderInSection(table, ivan->section), "Л");
    std::size_t listed = 0;
    for (int s = 1; s + 1 < table.numberOfSections(); ++s) listed += static_cast<std::size_t>(table.numberOfRowsInSection(s));
    EXPECT_EQ(listed, friends);

    // Online only: one section of the online friends, then the footer.
    tab->tabs.BarViewSegment->setSelectedSegmentIndex(1);
    tab->selectTab();
    ASSERT_TRUE(list->onlineOnly());
    EXPECT_EQ(table.numberOfSections(), 2);
    const int online = table.numberOfRowsInSection(0);
    EXPECT_GT(online, 0);
    EXPECT_LT(static_cast<std::size_t>(online), friends);
    for (int r = 0; r < online; ++r) EXPECT_TRUE(list->userAtIndexPath(table, {0, r})->online.toBool());
    tab->tabs.BarViewSegment->setSelectedSegmentIndex(0);
    tab->selectTab();
    EXPECT_FALSE(list->onlineOnly());

    // A Latin query finds the Cyrillic name, here and on the service.
    list->SearchBar->setText("lebedev");
    list->searchBarTextDidChange(*list->SearchBar, "lebedev");
    ASSERT_EQ(list->searchResults.size(), 1u);
    EXPECT_EQ(list->searchResults[0]->uid.toInt64(), 2);
    EXPECT_TRUE(waitFor([] { return !ContactsController::sharedController()->searching; }));
}

TEST_F(PeopleScreensSim, PickerMakesAChatOfTwoFriendsAndOpensItWhileAnotherPickerStaysPut) {
    // A browsing picker further down the stack must not act on the other one's new chat.
    auto browsing = FriendsSelectViewController::init();
    browsing->friendsView->setOwnerUser(kViewer);
    nav->pushViewControllerAnimated(browsing, false);

    auto picker = FriendsSelectViewController::init();
    picker->createChat = true;
    picker->onlyOne = true;
    picker->friendsView->setDisableGlobalSearch(true);
    picker->friendsView->setDelegate(picker);
    picker->friendsView->setOwnerUser(kViewer);
    nav->pushViewControllerAnimated(picker, false);
    auto list = picker->friendsView;
    ASSERT_TRUE(waitFor([&] { return !list->loadingFriends; }));

    picker->GroupButtonPressed();
    EXPECT_FALSE(picker->onlyOne);
    EXPECT_TRUE(list->canSelectFriends());
    EXPECT_FALSE(picker->DoneButton->isEnabled());
    auto& table = *list->ContactsTable;
    for (std::int64_t uid : {3, 2}) {
        auto row = rowOf(*list, table, uid);
        ASSERT_TRUE(row) << uid;
        list->tableViewDidSelectRowAtIndexPath(table, *row);
    }
    EXPECT_EQ(list->SelectedFriends, (std::vector<std::int64_t>{3, 2}));
    EXPECT_TRUE(picker->DoneButton->isEnabled());
    // A second tap takes a friend out again; a third puts it back at the end.
    list->tableViewDidSelectRowAtIndexPath(table, *rowOf(*list, table, 3));
    EXPECT_EQ(list->SelectedFriends, (std::vector<std::int64_t>{2}));
    list->tableViewDidSelectRowAtIndexPath(table, *rowOf(*list, table, 3));

    picker->DoneButtonPressed();
    EXPECT_EQ(picker->creatingTitle, "Иван, Chloe");
    ASSERT_TRUE(waitFor([&] { return opened.size() == 1; }));
    const auto chat = opened[0];
    const std::int64_t chatId = chat->chat_id.toInt64();
    ASSERT_GT(chatId, 0);
    EXPECT_EQ(chat->title.toString(), "Иван, Chloe");
    EXPECT_EQ(chat->users_count.toInt64(), 3);  // the two friends and the member who made it
    EXPECT_EQ(chatMembers(chatId), (std::set<std::int64_t>{kViewer, 2, 3}));
    // The chat took the picker's place; the other picker is where it was.
    ASSERT_TRUE(waitFor([&] { return !nav->isTransitioning(); }));
    const auto& stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[1], browsing);
    EXPECT_NE(stack[2], picker);
    EXPECT_FALSE(browsing->creating);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(PeopleScreensSim, AFailedChatCreationSaysSoWithAnOKButtonAndClosesThePicker) {
    auto picker = FriendsSelectViewController::init();
    picker->createChat = true;
    picker->friendsView->setDelegate(picker);
    nav->pushViewControllerAnimated(picker, false);
    // Members the service does not know: it refuses the chat.
    picker->onlyOne = false;
    picker->friendsView->SelectedFriends = {999998, 999999};
    picker->DoneButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !picker->creating; }));
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "OK");
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(waitFor([&] { return !nav->isTransitioning(); }));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(PeopleScreensSim, MembersScreenAddsRemovesAndRetitlesTheChatOnTheService) {
    const std::int64_t chatId = 2;
    auto chat = std::make_shared<TamorMessage>();
    chat->chat_id = chatId;
    chat->title = "Book club";
    chat->admin_id = kViewer;
    chat->users_count = 5;
    auto members = GroupListViewController::initWithChat(chat);
    nav->pushViewControllerAnimated(members, false);
    ASSERT_TRUE(waitFor([&] { return members->chatUsersArray.size() == 5; }));
    auto& table = *members->GroupListTable;
    EXPECT_EQ(table.numberOfRowsInSection(0), 6);
    // The admin may remove anyone but themself; the last row counts.
    for (int r = 0; r < 5; ++r) {
        const bool own = members->chatUsersArray[static_cast<std::size_t>(r)]->uid.toInt64() == kViewer;
        EXPECT_EQ(table.dataSource()->tableViewCanEditRowAtIndexPath(table, {0, r}), !own) << r;
    }

    members->EditButtonClick();
    EXPECT_TRUE(table.isEditing());
    cache({3});
    members->didSelectFriends({3});
    members->didSelectFriends({3});  // already listed: nothing more
    EXPECT_EQ(members->chatUsersArray.size(), 6u);
    ASSERT_TRUE(waitFor([&] { return chatMembers(chatId).count(3) == 1; }));

    const auto removed = members->chatUsersArray[2]->uid.toInt64();
    ASSERT_NE(removed, kViewer);
    members->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete, {0, 2});
    EXPECT_EQ(table.numberOfRowsInSection(0), 6);
    ASSERT_TRUE(waitFor([&] { return chatMembers(chatId).count(removed) == 0; }));

    members->titleField->setText("Readers");
    members->doneButtonClick();
    EXPECT_FALSE(table.isEditing());
    EXPECT_EQ(members->titleLabel->text(), "Readers");
    EXPECT_EQ(chat->title.toString(), "Readers");
    ASSERT_TRUE(waitFor([&] { return callAs(kViewer, "messages.getChat", {{"chat_id", chatId}})["title"] == "Readers"; }));
}

TEST_F(PeopleScreensSim, AOneToOneDialogBecomesAChatWithThePeerAndANewMember) {
    cache({kViewer, 2, 3});
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = 2;
    auto conversation = std::make_shared<ui::ViewController>();
    nav->pushViewControllerAnimated(conversation, false);
    auto form = GroupListViewController::initWithChat(dialog);
    nav->pushViewControllerAnimated(form, false);
    ASSERT_EQ(form->chatUsersArray.size(), 2u);
    EXPECT_EQ(form->chatUsersArray[0]->uid.toInt64(), kViewer);
    EXPECT_EQ(form->chatUsersArray[1]->uid.toInt64(), 2);
    EXPECT_EQ(dialog->title.toString(), "Максим, Иван");
    EXPECT_TRUE(form->GroupListTable->isEditing());
    // Composing: a removal sends nothing, the member simply leaves the form.
    form->didSelectFriends({3});
    ASSERT_EQ(form->chatUsersArray.size(), 3u);
    // A title the member has not written names whoever the form lists; one written stays.
    EXPECT_EQ(form->titleField->text(), "Максим, Иван, Chloe");
    {
        auto other = std::make_shared<TamorMessage>();
        other->uid = 2;
        auto written = GroupListViewController::initWithChat(other);
        nav->pushViewControllerAnimated(written, false);
        written->titleField->setText("Weekend");
        written->didSelectFriends({3});
        EXPECT_EQ(written->titleField->text(), "Weekend");
        nav->popViewControllerAnimated(false);
    }

    form->EditButtonClick();
    EXPECT_EQ(form->creatingTitle, "Максим, Иван, Chloe");
    ASSERT_TRUE(waitFor([&] { return opened.size() == 1; }));
    const std::int64_t chatId = opened[0]->chat_id.toInt64();
    ASSERT_GT(chatId, 0);
    EXPECT_EQ(opened[0]->title.toString(), "Максим, Иван, Chloe");
    EXPECT_EQ(opened[0]->users_count.toInt64(), 3);
    EXPECT_EQ(chatMembers(chatId), (std::set<std::int64_t>{kViewer, 2, 3}));
    ASSERT_TRUE(waitFor([&] { return !nav->isTransitioning(); }));
    // The form went; the conversation below it (not the form's own dialog) stays.
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers()[1], conversation);
}

TEST_F(PeopleScreensSim, LikersListAllThenTheFriendsAmongThem) {
    auto answers = [&] {
        return std::count_if(notes.begin(), notes.end(), [](const auto& n) { return n.name == "likeListDidLoaded"; });
    };
    auto likers = LikeUsersViewController::initWithObjectIdAndOwnerIdAndObjectType(456001, 35, "photo");
    // Made, then shown: each asks for the first page.
    nav->pushViewControllerAnimated(likers, false);
    ASSERT_TRUE(waitFor([&] { return answers() == 2; }));
    EXPECT_EQ(likers->tabs.BarViewSegment->numberOfSegments(), 2u);
    EXPECT_EQ(likers->getGroupsArray.size(), 8u);
    EXPECT_EQ(likers->totalGroupCount, 8);
    EXPECT_EQ(likers->table->numberOfRowsInSection(0), 9);

    likers->tabs.BarViewSegment->setSelectedSegmentIndex(1);
    likers->selectTab();
    EXPECT_TRUE(likers->getGroupsArray.empty());
    ASSERT_TRUE(waitFor([&] { return answers() == 3; }));
    const std::set<std::int64_t> demoFriends{2, 3, 4, 6, 7, 8, 9, 10, 11, 14, 15, 17, 18,
                                             19, 20, 21, 22, 24, 25, 26, 28, 29, 30, 32, 35, 36};
    EXPECT_FALSE(likers->getGroupsArray.empty());
    EXPECT_LT(likers->getGroupsArray.size(), 8u);
    for (const auto& u : likers->getGroupsArray) EXPECT_TRUE(demoFriends.count(u->uid.toInt64())) << u->uid.toInt64();

    auto post = LikeUsersViewController::initWithObjectIdAndOwnerIdAndObjectType(1, 1, "post");
    post->view();
    EXPECT_EQ(post->tabs.BarViewSegment->numberOfSegments(), 3u);
    EXPECT_EQ(post->tabs.BarView->frame().width(), 240);
}

// Rows as the news screens give them: one kind of cell, taller in portrait than in landscape.
class TallRepostRows : public RepostRows {
public:
    class Row : public ui::TableViewCell {
    public:
        Row() : ui::TableViewCell(ui::TableViewCellStyle::Default, "TallRepost") {}
        const TamorNewsfeedComment* item = nullptr;
        std::function<void(std::int64_t)> avatarTapped;
    };
    ui::TableViewCellPtr rowForRepost(ui::TableView& table, const TamorNewsfeedComment& item,
                                      std::function<void(std::int64_t)> avatarTapped) override {
        auto row = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier("TallRepost"));
        if (!row) row = std::make_shared<Row>();
        row->item = &item;
        row->avatarTapped = std::move(avatarTapped);
        return row;
    }
    double heightForRepost(const TamorNewsfeedComment&, core::Orientation o) override {
        return core::isLandscape(o) ? 150 : 300;
    }
};

TEST_F(PeopleScreensSim, RepostsAreThePostRowsAndKeepTheReadingPlaceAcrossATurn) {
    RepostRows::setShared(std::make_shared<TallRepostRows>());
    struct Uninstall {
        ~Uninstall() { RepostRows::setShared(nullptr); }
    } uninstall;
    auto likers = LikeUsersViewController::initWithObjectIdAndOwnerIdAndObjectType(1, 1, "post");
    nav->pushViewControllerAnimated(likers, false);
    window->layoutIfNeeded();
    likers->tabs.BarViewSegment->setSelectedSegmentIndex(2);
    likers->selectTab();
    ASSERT_TRUE(waitFor([&] { return !likers->newsfeedsCommentsLoading; }));
    ASSERT_GE(likers->newsfeedsComments.size(), 2u);
    auto& reposts = *likers->WallTableComments;
    reposts.layoutIfNeeded();

    // Each repost is the installed post row, as tall as it says, with the repost it shows.
    auto first = std::dynamic_pointer_cast<TallRepostRows::Row>(reposts.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->item, likers->newsfeedsComments[0].get());
    EXPECT_EQ(reposts.rectForRowAtIndexPath({0, 1}).height(), 300);

    // The second repost half scrolled off stays half scrolled off after the turn.
    reposts.setContentOffset({0, 300 + 150});
    likers->willRotateToInterfaceOrientationDuration(core::Orientation::LandscapeLeft, 0);
    ASSERT_TRUE(likers->currentRowComments);
    EXPECT_EQ(likers->currentRowComments->row, 1);
    likers->willAnimateRotationToInterfaceOrientationDuration(core::Orientation::LandscapeLeft, 0);
    EXPECT_EQ(reposts.contentOffset().y, 150 + 75);
    EXPECT_FALSE(likers->currentRowComments);
}

}  // namespace
