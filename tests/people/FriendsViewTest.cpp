// The friends list without a service: deleting a friend keeps the table's rows in step with
// the lists in every case of the Important section, the picker's toggle, and the forward-to
// picker handing its item to the chosen conversation.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/ContactsView.h"
#include "people/FriendsView.h"
#include "people/SendToSelectViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/ShellNeighbours.h"
#include "storage/APIStorage.h"

namespace {

constexpr std::int64_t kMe = 1;

class FriendsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::sharedApplication().resetForTesting();
        TamorAPIController::Instance()->user_id = kMe;
        contacts = ContactsController::sharedController();
        contacts->setRequestSender([this](const ContactsController::RequestPtr& r, bool) { sent.push_back(r); });
        contacts->setCountersRefresher([] {});
    }
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        contacts->cleanUp();
        contacts->setRequestSender(nullptr);
        contacts->setCountersRefresher(nullptr);
        ShellNeighbours::reset();
        TamorAPIController::Instance()->user_id = 0;
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        ui::Application::sharedApplication().resetForTesting();
    }
    // The member's own list of n friends, loaded.
    std::shared_ptr<FriendsView> ownList(int n) {
        auto list = FriendsView::create();
        list->setOwnerUser(kMe);
        for (int i = 0; i < n; ++i) {
            const std::string last = std::string(1, static_cast<char>('A' + i % 3)) + "son" + std::to_string(i);
            list->friendsArray->push_back(TamorUser::initWithDictionary(
                {{"uid", 100 + i}, {"first_name", "F" + std::to_string(i)}, {"last_name", last}, {"online", i % 2}}));
        }
        list->loadingFriends = false;
        list->updateArrays(true);
        return list;
    }
    std::shared_ptr<ContactsController> contacts;
    std::vector<ContactsController::RequestPtr> sent;
};

TEST_F(FriendsViewTest, DeletingAFriendKeepsTheTableInStepWithTheLists) {
    struct Case {
        int friends;
        std::int64_t uid;  // deleted
        int importantAfter;
        int sectionsAfter;
    } cases[] = {
        {1, 100, 0, 2},    // the only friend: its letter goes, Important stays empty
        {3, 100, 2, 4},    // from the Important section of three
        {12, 102, 5, 5},   // from the Important section, refilled from the list
        {12, 111, 5, 5},   // from a letter only
        {4, 103, 3, 5},    // from the Important section and a letter that keeps a member
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        contacts->cleanUp();  // each case its own list, not the one the last case shared
        auto list = ownList(c.friends);
        auto& table = *list->ContactsTable;
        const int footer = table.numberOfSections() - 1;
        ui::IndexPath at{-1, -1};
        for (int s = 1; s < footer && at.section < 0; ++s)
            for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
                if (list->userAtIndexPath(table, {s, r})->uid.toInt64() == c.uid) at = {s, r};
        ASSERT_GE(at.section, 0);
        ASSERT_TRUE(list->tableViewCanEditRowAtIndexPath(table, at));
        list->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete, at);
        ASSERT_TRUE(list->deleteAlert);
        sent.clear();
        EXPECT_TRUE(list->confirmDeletion()) << table.lastUpdateError();
        EXPECT_EQ(table.numberOfRowsInSection(0), c.importantAfter);
        EXPECT_EQ(table.numberOfSections(), c.sectionsAfter);
        EXPECT_EQ(list->friendsArray->size(), static_cast<std::size_t>(c.friends - 1));
        EXPECT_EQ(list->friendsArrayUids.count(c.uid), 0u);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->getMethodName(), "/method/friends.delete");
    }
}

TEST_F(FriendsViewTest, OnlyTheOwnListOffersDeletingAndNotWhileOnlineOnly) {
    auto list = ownList(4);
    auto& table = *list->ContactsTable;
    EXPECT_TRUE(list->tableViewCanEditRowAtIndexPath(table, {1, 0}));
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(table, {table.numberOfSections() - 1, 0}));  // footer
    list->setOnlineOnly(true);
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(table, {0, 0}));
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_TRUE(list->sectionIndexTitles().empty());
}

struct Delegate : FriendsViewDelegate {
    int calls = 0;
    void selectedFriendsDidChanged() override { ++calls; }
};

TEST_F(FriendsViewTest, APickerTapTogglesTheMemberAndTellsTheDelegateEachTime) {
    auto list = ownList(3);
    auto delegate = std::make_shared<Delegate>();
    list->setDelegate(delegate);
    auto& table = *list->ContactsTable;
    list->tableViewDidSelectRowAtIndexPath(table, {1, 0});
    const auto uid = list->userAtIndexPath(table, {1, 0})->uid.toInt64();
    EXPECT_EQ(list->SelectedFriends, (std::vector<std::int64_t>{uid}));
    list->tableViewDidSelectRowAtIndexPath(table, {1, 0});
    EXPECT_TRUE(list->SelectedFriends.empty());
    EXPECT_EQ(delegate->calls, 2);
    // Tapped members are in the cache, for the titles of chats made of them.
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(uid));
}

// A conversation screen that records what its composer was given.
struct FakeChat : ui::ViewController, ChatAttachTarget {
    std::vector<std::string> got;
    void attachMessages(const std::vector<std::shared_ptr<TamorMessage>>&) override { got.push_back("messages"); }
    void attachPost(const std::shared_ptr<TamorPost>&) override { got.push_back("post"); }
    void didSelectPhoto(const std::shared_ptr<TamorPhoto>&) override { got.push_back("photo"); }
    void didSelectVideo(const std::shared_ptr<TamorVideo>&) override { got.push_back("video"); }
    void didSelectAudio(const std::shared_ptr<TamorAudio>&) override { got.push_back("audio"); }
};

TEST_F(FriendsViewTest, ForwardPickerOpensTheChosenFriendsDialogWithThePhotoAttachedInItsPlace) {
    std::vector<std::shared_ptr<TamorMessage>> opened;
    std::shared_ptr<FakeChat> chat;
    ShellNeighbours::setChatScreenFactory([&](const std::shared_ptr<TamorMessage>& d) {
        opened.push_back(d);
        chat = std::make_shared<FakeChat>();
        return chat;
    });
    auto opener = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::initWithRootViewController(opener);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto picker = SendToSelectViewController::init();
    // A post outranks a photo; with only the photo set the photo goes.
    picker->forwarded.photo = TamorPhoto::initWithDictionary({{"pid", 5}, {"owner_id", 7}});
    nav->pushViewControllerAnimated(picker, false);
    picker->tabs.BarViewSegment->setSelectedSegmentIndex(1);
    picker->selectTab();
    auto& list = *picker->friendsView;
    list.friendsArray->push_back(TamorUser::initWithDictionary({{"uid", 42}, {"first_name", "Ann"}, {"last_name", "Lee"}}));
    list.loadingFriends = false;
    list.updateArrays(true);
    list.tableViewDidSelectRowAtIndexPath(*list.ContactsTable, {1, 0});

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->uid.toInt64(), 42);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->got, (std::vector<std::string>{"photo"}));
    core::RunLoop::main().runUntil([&] { return !nav->isTransitioning(); }, 5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers()[1], chat);
}

}  // namespace

namespace {

// The request badge sits centred on x 32 and is at least 20 points wide.
TEST(ContactsViewBadge, NarrowCountsGetTheSmallestBadgeWiderOnesTheirWidthPlusTen) {
    struct Case {
        double textWidth;
        ui::Rect image, label;
    } cases[] = {
        {8, {22, -2, 20, 20}, {28, -4, 8, 21}},
        {10, {22, -2, 20, 20}, {27, -4, 10, 21}},
        {20.5, {16, -2, 31, 20}, {21, -4, 21, 21}},
    };
    for (const auto& c : cases) {
        const auto frames = ContactsView::badgeFramesForTextWidth(c.textWidth);
        EXPECT_EQ(frames.image, c.image) << c.textWidth;
        EXPECT_EQ(frames.label, c.label) << c.textWidth;
    }
}

}  // namespace
