// The Answers row by feedback type (who acted, what they did, the object button and preview),
// the people list of a feedback item, and the last-comment strip under a post.
#include <gtest/gtest.h>

#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "news/NewsRows.h"
#include "news/FeedbackUsersViewController.h"
#include "people/GroupListCell.h"
#include "news/FeedbackViewCell.h"
#include "news/WallViewCellWithComment.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"

namespace {

using core::Json;

class FeedbackCells : public ::testing::Test {
protected:
    void SetUp() override {
        core::Device::configure(core::DeviceProfile::phone());
        ui::Application::sharedApplication().resetForTesting();
        const char* names[][2] = {{"Alla", "Sever"}, {"Boris", "Lug"}, {"Vera", "Dol"}, {"Gleb", "Bor"}, {"Dina", "Yar"}};
        for (int i = 0; i < 5; ++i) {
            auto user = std::make_shared<TamorUser>();
            user->uid = 100 + i;
            user->first_name = names[i][0];
            user->last_name = names[i][1];
            user->sex = i == 0 ? 1 : 2;
            APIStorage::sharedStorage()->addUser(user);
        }
        cell = FeedbackViewCell::create();
    }
    void TearDown() override { core::Strings::setPreferredLanguage("en"); }
    void show(const Json& item) {
        cell->setNotification(TamorNotification::initWithDictionary(item));
        cell->setFrame({0, 0, 320, 80});
        cell->layoutSubviews();
    }
    static Json likers(int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back({{"owner_id", 100 + i}});
        return list;
    }
    std::shared_ptr<FeedbackViewCell> cell;
};

TEST_F(FeedbackCells, OneLikerOrSeveral) {
    show({{"type", "like_photo"}, {"date", 0}, {"feedback", likers(1)}, {"parent", {{"src", "http://x/p.jpg"}}}});
    EXPECT_FALSE(cell->avatar1Image->isHidden());
    EXPECT_TRUE(cell->avatar2Image->isHidden());
    EXPECT_EQ(cell->nameLabel->text(), "Alla Sever");
    EXPECT_FALSE(cell->whatButton->isHidden());
    EXPECT_EQ(cell->whatButton->currentTitle(), "photo");
    EXPECT_FALSE(cell->whatImage->isHidden());

    show({{"type", "like_post"}, {"date", 0}, {"feedback", likers(5)}, {"parent", {{"id", 1}}}});
    for (const auto& avatar : {cell->avatar1Image, cell->avatar2Image, cell->avatar3Image, cell->avatar4Image})
        EXPECT_FALSE(avatar->isHidden());
    EXPECT_EQ(cell->nameLabel->text(), "Alla Sever and 4 more people");
    EXPECT_EQ(cell->avatar4Image->tag(), 103);
    // A post without photos shows no preview, but still names the object.
    EXPECT_TRUE(cell->whatImage->isHidden());
    EXPECT_EQ(cell->whatButton->currentTitle(), "post");
}

TEST_F(FeedbackCells, TheActionFollowsTheActorsSex) {
    core::Strings::setPreferredLanguage("ru");
    struct Case {
        int liker;
        std::string action;
    } cases[] = {{0, "оценила вашу"}, {1, "оценил вашу"}, {42, "оценил вашу"}};  // 42: not cached
    for (const auto& c : cases) {
        Json feedback = Json::array({{{"owner_id", c.liker == 42 ? 42 : 100 + c.liker}}});
        show({{"type", "like_video"}, {"date", 0}, {"feedback", feedback}, {"parent", {{"vid", 1}}}});
        const std::string line = cell->whatLabel->text();
        EXPECT_EQ(line.substr(line.size() - c.action.size()), c.action) << line;
    }
}

TEST_F(FeedbackCells, RepliesShowTheAnsweredTextAboveTheAction) {
    show({{"type", "reply_topic"}, {"date", 0}, {"feedback", {{"from_id", 101}, {"text", "Agreed"}}},
          {"parent", {{"title", "Meeting place"}, {"owner_id", -5}}}});
    EXPECT_EQ(cell->nameLabel->text(), "Boris Lug");
    EXPECT_FALSE(cell->commentText->isHidden());
    EXPECT_EQ(cell->commentText->text(), "Meeting place");
    EXPECT_TRUE(cell->whatButton->isHidden());
    EXPECT_EQ(cell->whatLabel->frame().y(), 80 - 41);
    EXPECT_EQ(cell->commentText->frame().y(), 80 - 25);
    EXPECT_EQ(cell->avatarImage->tag(), 101);

    show({{"type", "comment_post"}, {"date", 0}, {"feedback", {{"from_id", 102}, {"text", "Nice"}}}, {"parent", {{"id", 3}}}});
    EXPECT_TRUE(cell->commentText->isHidden());
    EXPECT_EQ(cell->whatLabel->frame().y(), 80 - 25);
    EXPECT_EQ(cell->whatButton->currentTitle(), "post");
}

TEST_F(FeedbackCells, TheTimeComesFirst) {
    EXPECT_EQ(FeedbackViewCell::timeText(1000 - 59, 1000), "just now");
    EXPECT_EQ(FeedbackViewCell::timeText(1000 + 30, 1000), "just now");  // a clock ahead of ours
}

TEST_F(FeedbackCells, ThePeopleListCountsItsMembers) {
    struct Case {
        std::vector<TamorValue> ids;
        int rows;
        std::string closing;
    } cases[] = {{{100, 101}, 3, "2 people"}, {{}, 1, "Nobody"}};
    for (const auto& c : cases) {
        auto screen = FeedbackUsersViewController::initWithArray(c.ids);
        screen->view();
        auto& table = *screen->table;
        ASSERT_EQ(screen->tableViewNumberOfRowsInSection(table, 0), c.rows);
        auto closing = screen->tableViewCellForRowAtIndexPath(table, {0, c.rows - 1});
        EXPECT_EQ(news_rows::labelOf(*closing)->text(), c.closing);
        EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, {0, c.rows - 1}), 50);
        // A member's row is the people lists' own row.
        if (c.rows > 1) {
            EXPECT_TRUE(std::dynamic_pointer_cast<GroupListCell>(screen->tableViewCellForRowAtIndexPath(table, {0, 0})));
        }
        // Tapping the closing row opens nothing and leaves no row selected.
        table.tapRowAtIndexPath({0, c.rows - 1});
        EXPECT_FALSE(table.indexPathForSelectedRow());
    }
}

TEST_F(FeedbackCells, TheStripFollowsTheTextSignerAndAttachments) {
    auto strip = WallViewCellWithComment::create();
    auto post = std::make_shared<TamorPost>();
    post->sizeText.portraitSize = {200, 40};
    post->attachHeight = 100;
    strip->setPost(post);
    strip->setFrame({0, 0, 320, 300});
    strip->layoutSubviews();
    const double plain = strip->commentLastLabel->frame().y();
    EXPECT_EQ(plain, 26 + 40 + 100 + 10);

    post->signer_id = 5;  // the signer line pushes it down by 22
    strip->layoutSubviews();
    EXPECT_EQ(strip->commentLastLabel->frame().y(), plain + 22);

    post->signer_id = TamorValue();
    post->sizeText.portraitSizeTruncated = {200, 20};  // a cut text: 20 high, plus the show-full line
    strip->layoutSubviews();
    EXPECT_EQ(strip->commentLastLabel->frame().y(), plain - 20 + 17);
    EXPECT_EQ(strip->commentTextLabel->frame().y() - strip->commentLastLabel->frame().y(), 36);
}

}  // namespace

TEST_F(FeedbackCells, AnAvatarKeepsAMemberIdPastThirtyTwoBits) {
    // Avatar taps open the wall of the id kept on the avatar: a cut id would open someone else's.
    const std::int64_t wide = 4294967297 + 101;
    show({{"type", "comment_post"}, {"date", 0}, {"feedback", {{"from_id", wide}, {"text", "Nice"}}}, {"parent", {{"id", 3}}}});
    EXPECT_EQ(cell->avatarImage->tag(), wide);
    show({{"type", "like_post"}, {"date", 0}, {"feedback", Json::array({{{"owner_id", wide}}})}, {"parent", {{"id", 1}}}});
    EXPECT_EQ(cell->avatar1Image->tag(), wide);
}
