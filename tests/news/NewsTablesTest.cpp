// The news screen's tables over lists delivered by hand: the loading rows' texts, the strip of
// the Comments rows, the Answers segment's first load, deleting the member's own posts, and
// the segment bar's frames and the write bar in landscape.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "news/NewsRows.h"
#include "news/WallViewCellWithComment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuController.h"
#include "tests/support/OnTheTablet.h"
#include "storage/APIStorage.h"
#include "tests/news/NewsListsFixture.h"

namespace {

class NewsTables : public NewsLists {
protected:
    void SetUp() override {
        core::Device::configure(core::DeviceProfile::phone());
        ui::Application::sharedApplication().resetForTesting();
        TamorAPIController::Instance()->user_id = 1;
        NewsLists::SetUp();
        controller->view();
    }
    void TearDown() override {
        NewsLists::TearDown();
        TamorAPIController::Instance()->user_id = 0;
        core::Device::configure(core::DeviceProfile::phone());
    }
    // The text of a list's loading row, as the table builds it.
    std::string loadingText(ui::TableView& table) {
        const int section = controller->numberOfSectionsInTableView(table) - 1;
        auto cell = controller->tableViewCellForRowAtIndexPath(table, {section, 0});
        auto label = news_rows::labelOf(*cell);
        return label->isHidden() ? std::string() : label->text();
    }
    Json ownPost(std::int64_t postId, std::int64_t date) {
        Json item = postItem(1, postId, date);
        item["from_id"] = 1;
        return item;
    }
};

TEST_F(NewsTables, LoadingRowsCountTheShownItems) {
    answerNews(Json::array({postItem(2, 10, kNow - 100)}));
    EXPECT_EQ(loadingText(*controller->WallTable), "");  // a spinner, and the older page goes out
    ASSERT_FALSE(lastCall("news").offset);
    answerNews(Json::array());  // it brings nothing: the end
    ASSERT_TRUE(controller->endReached);
    EXPECT_EQ(loadingText(*controller->WallTable), "1 post");
    EXPECT_EQ(controller->tableViewNumberOfRowsInSection(*controller->WallTable, 0), 1);
    EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(*controller->WallTable, {0, 0}), 45);

    // Answers: three shown items of five received; the two mentions are stored only.
    controller->BarViewSegment->setSelectedSegmentIndex(1);
    Json items = Json::array({5});
    for (int i = 0; i < 3; ++i) items.push_back({{"type", "follow"}, {"date", kNow - i}, {"feedback", {{{"owner_id", 2}}}}});
    for (int i = 0; i < 2; ++i) items.push_back({{"type", "mention"}, {"date", kNow - 10 - i}, {"feedback", Json::object()}});
    answer("feedback", {{"items", items}, {"profiles", Json::array()}});
    EXPECT_EQ(loadingText(*controller->WallTableFeedback), "");
    ASSERT_FALSE(lastCall("feedback").offset);
    answer("feedback", {{"items", Json::array({0})}, {"profiles", Json::array()}});
    EXPECT_EQ(controller->feedbacks.size(), 5u);
    EXPECT_EQ(loadingText(*controller->WallTableFeedback), "3 posts");
    // The text is the row's own grey centred label, not the cell's built-in one.
    auto row = controller->tableViewCellForRowAtIndexPath(*controller->WallTableFeedback, {1, 0});
    EXPECT_EQ(news_rows::labelOf(*row)->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(row->textLabel()->text(), "");
}

TEST_F(NewsTables, TheAnswersSegmentLoadsOnceAndMarksViewedEachTime) {
    controller->BarViewSegment->setSelectedSegmentIndex(1);
    EXPECT_EQ(callCount("feedback"), 1);
    EXPECT_EQ(source->viewed, 1);
    EXPECT_FALSE(controller->WallTableFeedback->isHidden());
    EXPECT_TRUE(controller->WallTable->isHidden());
    Json items = Json::array({1, {{"type", "follow"}, {"date", kNow}, {"feedback", {{{"owner_id", 2}}}}}});
    answer("feedback", {{"items", items}, {"profiles", Json::array()}});
    controller->BarViewSegment->setSelectedSegmentIndex(0);
    controller->BarViewSegment->setSelectedSegmentIndex(1);
    EXPECT_EQ(callCount("feedback"), 1);
    EXPECT_EQ(source->viewed, 2);
}

TEST_F(NewsTables, CommentsRowsHeadTheirStripByTheCommentCount) {
    auto user = std::make_shared<TamorUser>();
    user->uid = 7;
    user->first_name = "Mira";
    user->last_name = "Ostrova";
    APIStorage::sharedStorage()->addUser(user);
    controller->BarViewSegment->setSelectedSegmentIndex(2);
    auto withComments = [](std::int64_t id, int count) {
        Json item = postItem(2, id, kNow - id);
        item["comments"] = {{"count", count}, {"list", {{{"from_id", 7}, {"text", "Nice"}, {"date", kNow}}}}};
        return item;
    };
    answer("comments", {{"items", Json::array({withComments(1, 1), withComments(2, 7)})}, {"profiles", Json::array()}});
    ASSERT_EQ(controller->newsfeedsComments.size(), 2u);
    auto& table = *controller->WallTableComments;
    auto one = std::dynamic_pointer_cast<WallViewCellWithComment>(controller->tableViewCellForRowAtIndexPath(table, {0, 0}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->commentLastLabel->text(), "Last comment");
    EXPECT_EQ(one->commentNameLabel->text(), "Mira Ostrova");
    EXPECT_EQ(one->commentTextLabel->text(), "Nice");
    auto seven = std::dynamic_pointer_cast<WallViewCellWithComment>(controller->tableViewCellForRowAtIndexPath(table, {0, 1}));
    EXPECT_EQ(seven->commentLastLabel->text(), "Last of 7 comments");
    const auto& post = *controller->newsfeedsComments[0]->post_object;
    EXPECT_DOUBLE_EQ(controller->tableViewHeightForRowAtIndexPath(table, {0, 0}),
                     NewsViewController::newsRowHeight(post, 1) + 67);
}

TEST_F(NewsTables, OnlyTheMembersOwnPostsAreDeletedAndTheyDoNotComeBack) {
    answerNews(Json::array({ownPost(10, kNow - 100), postItem(2, 11, kNow - 200)}));
    auto& table = *controller->WallTable;
    controller->tableViewCellForRowAtIndexPath(table, {1, 0});
    EXPECT_EQ(controller->tableViewEditingStyleForRowAtIndexPath(table, {1, 0}), ui::TableViewCellEditingStyle::Delete);
    EXPECT_EQ(controller->tableViewEditingStyleForRowAtIndexPath(table, {1, 1}), ui::TableViewCellEditingStyle::None);

    std::vector<core::Json> deleted;
    static const int token = 0;
    core::NotificationCenter::defaultCenter().addObserver(&token, kWallPostPerformDelete,
                                                          [&](const core::Notification& n) { deleted.push_back(n.value); });
    controller->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete, {1, 0});
    core::NotificationCenter::defaultCenter().removeObserver(&token);
    ASSERT_EQ(controller->newsfeeds.size(), 1u);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    ASSERT_EQ(source->deletes.size(), 1u);
    EXPECT_EQ(source->deletes[0].first, 10);
    EXPECT_EQ(source->deletes[0].second, 1);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], 10);

    // The next refresh still lists the post: it stays gone.
    controller->sendNewsRefresh();
    answerNews(Json::array({ownPost(10, kNow - 100), postItem(2, 11, kNow - 200)}));
    EXPECT_EQ(controller->newsfeeds.size(), 1u);
}

// On the tablet a finger held on the member's own post offers "Delete", which deletes it; held
// on someone else's post it offers nothing.
TEST_F(NewsTables, OnTheTabletAPressHeldOnTheMembersOwnPostOffersDelete) {
    testsupport::OnTheTablet tablet;
    auto& loop = core::RunLoop::main();
    loop.setManualClock(true);
    auto root = controller->view();
    root->setFrame(tablet.window->bounds());
    tablet.window->addSubview(root);
    answerNews(Json::array({ownPost(10, kNow - 100), postItem(2, 11, kNow - 200)}));
    auto& table = *controller->WallTable;
    table.reloadData();
    tablet.window->layoutIfNeeded();
    auto& menu = ui::MenuController::sharedMenuController();
    auto hold = [&](int row) {
        const ui::Rect r = table.convertRectToView(table.rectForRowAtIndexPath({1, row}), nullptr);
        tablet.window->touchDown(1, {r.midX(), r.midY()});
        loop.advance(0.6);
        tablet.window->touchUp(1, {r.midX(), r.midY()});
    };

    hold(1);
    EXPECT_FALSE(menu.isMenuVisible());
    hold(0);
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.menuItems().size(), 1u);
    EXPECT_EQ(menu.menuItems()[0].title, "Delete");
    EXPECT_TRUE(menu.performItemAtIndex(0));
    ASSERT_EQ(source->deletes.size(), 1u);
    EXPECT_EQ(source->deletes[0].first, 10);
    EXPECT_EQ(controller->newsfeeds.size(), 1u);
    EXPECT_FALSE(menu.isMenuVisible());
    root->removeFromSuperview();
    loop.setManualClock(false);
}

TEST_F(NewsTables, ThePhoneSegmentBarFitsTheLandscapeWidth) {
    core::DeviceProfile tall = core::DeviceProfile::phone();
    tall.screenHeight = 568;
    core::Device::configure(tall);
    controller->willAnimateRotationToInterfaceOrientationDuration(core::Orientation::LandscapeRight, 0);
    EXPECT_EQ(controller->BarViewSegment->frame(), (ui::Rect{4, 3, 562, 26}));
    controller->willAnimateRotationToInterfaceOrientationDuration(core::Orientation::Portrait, 0);
    EXPECT_EQ(controller->BarViewSegment->frame(), (ui::Rect{7, 7, 306, 30}));
}

// Opened in landscape, the write bar and its photo button end inside the row once the table
// has given the row its width (they were stretched twice, off the screen).
TEST_F(NewsTables, OpenedInLandscapeTheWriteBarFitsItsRow) {
    ui::Application::sharedApplication().setStatusBarOrientationAnimated(core::Orientation::LandscapeRight, false);
    auto turned = NewsViewController::create(source);
    turned->setDisplay(display);
    turned->view();
    auto& table = *turned->WallTable;
    auto row = turned->tableViewCellForRowAtIndexPath(table, {0, 0});
    ASSERT_EQ(row, turned->InfoViewCell);
    row->setFrame({0, 0, 480, row->frame().height()});
    row->layoutIfNeeded();
    const ui::Rect bar = turned->writeNewPostButton->frame(), photo = turned->writeNewPhotoButtonView->frame();
    EXPECT_EQ(bar, (ui::Rect{6, 7, 480 - 56, 31}));
    EXPECT_EQ(photo, (ui::Rect{480 - 46, 7, 40, 31}));
}

}  // namespace
