// The groups list, a community's members, its board, the new topic form and a topic's thread
// against the simulator: lists load, page and end with their counts; a topic is created by
// the form that asked for it alone; a thread pages both ways and a reply reaches the service
// with its mention, naming only a member as the one answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/SimState.h"
#include "storage/APIStorage.h"
#include "shell/iPadMainViewController.h"
#include "tests/media/TabletRoot.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/Fingers.h"
#include "tests/support/TestSupport.h"
#include "tests/walls/WallsSimFixture.h"
#include "walls/BoardRows.h"
#include "walls/GroupMembersViewController.h"
#include "walls/GroupTopicsViewController.h"
#include "walls/GroupsViewController.h"
#include "walls/TopicCommentsViewController.h"
#include "walls/TopicCreateViewController.h"

namespace {

constexpr std::int64_t kDemo = 1;
constexpr std::int64_t kClub = 30001;     // the demo member belongs, may add topics
constexpr std::int64_t kAdmined = 30004;  // the demo member administers it
constexpr std::int64_t kPage = 30003;     // a public page
constexpr std::int64_t kLongTopic = 100;  // 45 comments in kClub
constexpr int kLongTopicComments = 45;
constexpr int kExtraTopics = 22;          // kAdmined then has 24 topics

// The long topic's comments as the world first holds them.
core::Json longTopicComments(std::int64_t base) {
    core::Json comments = core::Json::array();
    for (int i = 0; i < kLongTopicComments; ++i)
        comments.push_back({{"id", 9000 + i},
                            {"from_id", i == 2 ? -kClub : i % 2 ? 4 : 7},
                            {"date", base - 86400 + i * 60},
                            {"text", "remark " + std::to_string(i)}});
    return comments;
}

// The demo world with a long topic (one comment written in the community's name) and a board
// of more than one page.
void addTopics(core::Json& world) {
    const std::int64_t base = world["time_base"].get<std::int64_t>();
    world["board_topics"].push_back({{"tid", kLongTopic}, {"gid", kClub}, {"title", "Long talk"}, {"created", base - 86400},
                                     {"created_by", 7}, {"is_closed", 0}, {"is_fixed", 0},
                                     {"comments", longTopicComments(base)}});
    for (int i = 0; i < kExtraTopics; ++i)
        world["board_topics"].push_back(
            {{"tid", 200 + i}, {"gid", kAdmined}, {"title", "topic " + std::to_string(i)}, {"created", base - 3600 * (i + 2)},
             {"created_by", 28}, {"is_closed", 0}, {"is_fixed", 0},
             {"comments", core::Json::array({{{"id", 9500 + i}, {"from_id", 28}, {"date", base - 3600 * (i + 2)}, {"text", "hi"}}})}});
}

bool waitFor(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 15); }

class BoardScreensSim : public WallsSimFixture {
protected:
    static void SetUpTestSuite() { startSimulator(addTopics); }
    static void TearDownTestSuite() { stopSimulator(); }

    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        // What a test wrote into the long topic goes with it: the others count its comments.
        sim_->withState([](sim::SimState& s) {
            for (auto& t : s.world.mutableCollection("board_topics"))
                if (core::jsonInt64(t, "tid") == kLongTopic) t["comments"] = longTopicComments(s.world.timeBase());
        });
        WallsSimFixture::TearDown();
    }

    // The screen on a navigation stack in a window, its view loaded.
    void show(const ui::ViewControllerPtr& screen) {
        if (!nav) {
            nav = ui::NavigationController::initWithRootViewController(screen);
            window = std::make_shared<ui::Window>();
            window->setRootViewController(nav);
            window->makeKeyAndVisible();
        } else {
            nav->pushViewControllerAnimated(screen, false);
        }
        screen->view()->layoutIfNeeded();
    }
    static std::shared_ptr<TamorGroup> cachedGroup(std::int64_t gid) {
        auto group = TamorGroup::initWithDictionary({{"gid", gid}, {"name", "g"}});
        return APIStorage::sharedStorage()->addGroup(group);
    }
    static std::shared_ptr<TamorTopic> topic(std::int64_t tid, int comments) {
        auto t = std::make_shared<TamorTopic>();
        t->tid = tid;
        t->comments = comments;
        t->title = "Long talk";
        return t;
    }
    // The comments of a topic as the service holds them.
    core::Json serviceComments(std::int64_t tid) {
        return sim_->withState([&](sim::SimState& s) {
            for (const auto& t : s.world.collection("board_topics"))
                if (core::jsonInt64(t, "tid") == tid) return t["comments"];
            return core::Json::array();
        });
    }
    std::vector<std::int64_t> cids(const TopicCommentsViewController& thread) {
        std::vector<std::int64_t> out;
        for (const auto& c : thread.comments) out.push_back(c->cid.toInt64());
        return out;
    }

};

// The text the row shows in its own label (not the cell's built-in one).
std::string label(const ui::TableViewCellPtr& cell) {
    for (const auto& v : cell->contentView()->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && !l->isHidden() && !l->text().empty()) return l->text();
    return {};
}

TEST_F(BoardScreensSim, GroupsListsOfOneMemberBothTakeTheAnswerAndEndWithTheCount) {
    auto first = GroupsViewController::initWithOwnerId(kDemo);
    auto second = GroupsViewController::initWithOwnerId(kDemo);
    auto stranger = GroupsViewController::initWithOwnerId(36);
    show(first);
    ASSERT_TRUE(waitFor([&] { return !first->loading && !second->loading && !stranger->loading; }));
    EXPECT_EQ(first->getGroupsArray.size(), 5u);
    EXPECT_EQ(second->getGroupsArray.size(), 5u);
    EXPECT_EQ(stranger->getGroupsArray.size(), 2u);  // another member's answer is not taken
    auto footer = first->tableViewCellForRowAtIndexPath(*first->table, {0, 5});
    EXPECT_EQ(label(footer), board_rows::countText(5, "No group", "1 group", "2 group", "3 group"));

    // A tap on a group opens its page.
    first->tableViewDidSelectRowAtIndexPath(*first->table, {0, 0});
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST(GroupsFilter, MatchesNamesByQueryAndItsTransliterations) {
    auto group = [](const char* name) { return TamorGroup::initWithDictionary({{"gid", 1}, {"name", name}}); };
    const std::vector<std::shared_ptr<TamorGroup>> groups{group("Клуб любителей кино"), group("Hiking London"),
                                                          group("C++ developers"), group("")};
    struct Case {
        const char* query;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"HIK", {1, 3}},           // case-insensitive; a nameless group matches every query
        {"klub", {0, 3}},          // spelt in Cyrillic
        {"КИНО", {0, 3}},          // Cyrillic, lower-cased
        {"++", {2, 3}},            // no transliteration: the query alone
        {"nothing", {3}},
    };
    for (const auto& c : cases) {
        const auto found = GroupsViewController::filterGroups(groups, c.query);
        std::vector<std::size_t> at;
        for (const auto& g : found) at.push_back(static_cast<std::size_t>(std::find(groups.begin(), groups.end(), g) - groups.begin()));
        EXPECT_EQ(at, c.expected) << c.query;
    }
}

TEST_F(BoardScreensSim, MembersListEndsWithItsCountAndIgnoresOtherCommunities) {
    auto members = GroupMembersViewController::initWithGidIsPublic(30002, false);
    auto subscribers = GroupMembersViewController::initWithGidIsPublic(kPage, true);
    show(members);
    ASSERT_TRUE(waitFor([&] { return !members->loading && !subscribers->loading; }));
    EXPECT_EQ(members->getGroupsArray.size(), 18u);
    EXPECT_EQ(members->totalGroupCount, 18);
    auto row = members->tableViewCellForRowAtIndexPath(*members->table, {0, 18});
    EXPECT_EQ(label(row), board_rows::countText(18, "No member", "1 member", "2 member", "3 member"));
    EXPECT_FALSE(members->loading);  // all listed: nothing more asked
    EXPECT_EQ(subscribers->endText(), board_rows::countText(18, "No follower", "1 follower", "2 follower", "3 follower"));
    for (const auto& u : members->getGroupsArray) EXPECT_TRUE(members->getGroupDict.count(u->uid.toInt64()));
}

TEST_F(BoardScreensSim, BoardPagesByTwentyUntilTheTotalAndOffersDeletionToAuthorOrAdmin) {
    auto board = GroupTopicsViewController::initWithGid(cachedGroup(kAdmined));
    show(board);
    ASSERT_TRUE(waitFor([&] { return !board->loading; }));
    ASSERT_EQ(board->getGroupsArray.size(), 20u);
    EXPECT_EQ(board->totalGroupCount, kExtraTopics + 2);
    // Drawing the last title row asks for the next page.
    board->tableViewCellForRowAtIndexPath(*board->table, {19, 0});
    EXPECT_TRUE(board->loading);
    ASSERT_TRUE(waitFor([&] { return !board->loading; }));
    EXPECT_EQ(board->getGroupsArray.size(), static_cast<std::size_t>(kExtraTopics + 2));
    board->tableViewCellForRowAtIndexPath(*board->table, {kExtraTopics + 1, 0});
    EXPECT_FALSE(board->loading);  // everything listed

    // Not an administrator here and not the author: nothing; the demo member administers kAdmined.
    EXPECT_EQ(board->tableViewEditingStyleForRowAtIndexPath(*board->table, {0, 0}), ui::TableViewCellEditingStyle::None);
    board->gid->is_admin = 1;
    EXPECT_EQ(board->tableViewEditingStyleForRowAtIndexPath(*board->table, {0, 0}), ui::TableViewCellEditingStyle::Delete);
    EXPECT_EQ(board->tableViewEditingStyleForRowAtIndexPath(*board->table, {0, 1}), ui::TableViewCellEditingStyle::None);
    const auto before = board->totalGroupCount;
    board->tableViewCommitEditingStyleForRowAtIndexPath(*board->table, ui::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_EQ(board->totalGroupCount, before - 1);
    EXPECT_EQ(board->getGroupsArray.size(), static_cast<std::size_t>(kExtraTopics + 1));
}

TEST_F(BoardScreensSim, NewTopicFormRefusesEmptyTextsAndOnlyTheAskingFormTakesTheTopic) {
    auto board = GroupTopicsViewController::initWithGid(cachedGroup(kClub));
    show(board);
    ASSERT_TRUE(waitFor([&] { return !board->loading; }));
    EXPECT_TRUE(board->showsPlusButton());
    const auto listed = board->getGroupsArray.size();

    auto asking = TopicCreateViewController::init();
    auto other = TopicCreateViewController::init();
    for (const auto& form : {other, asking}) {
        form->parentGid = kClub;
        form->delegate = std::static_pointer_cast<TopicCreateViewControllerDelegate>(board);
        show(form);
    }
    asking->nameField->setText("   ");
    asking->descriptionField->setText("text");
    asking->doneButtonClick();
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), core::Strings::localized("TopicErrorName"));
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndexAnimated(0, false);
    asking->nameField->setText("  Picnic \n");
    asking->descriptionField->setText("\n\n");
    asking->doneButtonClick();
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), core::Strings::localized("TopicErrorComment"));
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_FALSE(asking->sending);

    asking->descriptionField->setText(" Saturday at noon? ");
    asking->doneButtonClick();
    ASSERT_TRUE(waitFor([&] { return !asking->sending; }));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    ASSERT_EQ(board->getGroupsArray.size(), listed + 1);  // handed over once, by the asking form alone
    const auto& made = board->getGroupsArray.front();
    EXPECT_EQ(made->title.toString(), "Picnic");
    EXPECT_EQ(made->last_comment.toString(), "Saturday at noon?");
    EXPECT_EQ(made->created_by.toInt64(), kDemo);
    EXPECT_FALSE(made->tid.empty());
    EXPECT_EQ(nav->topViewController(), other);  // the asking form closed, the other stays
    EXPECT_EQ(serviceComments(made->tid.toInt64()).size(), 1u);
}

// On the tablet the board is a pane whose header carries the +: a finger on it where it is
// drawn opens the form in a popover that points at it, and the topic typed there is created.
TEST_F(BoardScreensSim, OnTheTabletThePanesPlusOpensTheNewTopicPopoverAtIt) {
    mediatest::TabletRoot screen;
    auto board = GroupTopicsViewController::initWithGid(cachedGroup(kClub));
    iPadMainViewController::pushViewControllerFromControllerToStart(board, nullptr, true);
    ASSERT_TRUE(waitFor([&] { return !board->loading && board->showsPlusButton(); }));
    fingers::settle(0.5);
    const std::size_t listed = board->getGroupsArray.size();

    const ui::Point plus = fingers::centreOf(*board->plusButton);
    ASSERT_TRUE(board->plusButton->window());
    ASSERT_TRUE(fingers::tapAt(plus));
    fingers::settle(0.3);
    auto popover = screen.root->popover();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    auto form = std::dynamic_pointer_cast<TopicCreateViewController>(popover->contentViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->parentGid, kClub);
    // Below the header, pointing up at the + where the finger was.
    const ui::Rect frame = popover->popoverFrame();
    EXPECT_GE(plus.x, frame.x());
    EXPECT_LE(plus.x, frame.maxX());
    EXPECT_GT(frame.y(), plus.y);

    ASSERT_TRUE(fingers::tap(*form->nameField));
    ASSERT_TRUE(fingers::type("Films of the month"));
    ASSERT_TRUE(fingers::tap(*form->descriptionField));
    ASSERT_TRUE(fingers::type("Which ones?"));
    ASSERT_TRUE(fingers::tap(*form->DoneButton));
    EXPECT_TRUE(waitFor([&] { return !screen.root->popover(); }));
    ASSERT_TRUE(waitFor([&] { return board->getGroupsArray.size() == listed + 1; }));
    EXPECT_EQ(board->getGroupsArray.front()->title.toString(), "Films of the month");
}

TEST_F(BoardScreensSim, ThreadPagesFromTheFirstPageDownward) {
    auto thread = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(topic(kLongTopic, kLongTopicComments), kClub, false);
    show(thread);
    for (int expected : {20, 40, 45}) {
        ASSERT_TRUE(waitFor([&] { return !thread->loading; }));
        ASSERT_EQ(thread->comments.size(), static_cast<std::size_t>(expected));
        thread->tableViewCellForRowAtIndexPath(*thread->table, {1, 0});  // the status row below
    }
    EXPECT_FALSE(thread->loading);
    EXPECT_EQ(cids(*thread).front(), 9000);
    EXPECT_EQ(cids(*thread).back(), 9044);
    EXPECT_FALSE(thread->canDeleteCommentAtRow(0));
}

TEST_F(BoardScreensSim, ThreadFromTheNewestPageAsksForOlderPagesAboveItsOpeningOne) {
    auto thread = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(topic(kLongTopic, kLongTopicComments), kClub, true);
    EXPECT_EQ(thread->nextPageOffset(), 25);
    show(thread);
    ASSERT_TRUE(waitFor([&] { return !thread->loading && !thread->comments.empty(); }));
    EXPECT_EQ(cids(*thread).back(), 9044);
    EXPECT_EQ(thread->totalCommentsCount, kLongTopicComments);
    // The status row above asks for older pages (offsets 5, then the first 5 comments) until
    // every comment is listed, each page put in above, oldest first.
    for (int i = 0; i < 3 && thread->comments.size() < static_cast<std::size_t>(kLongTopicComments); ++i) {
        thread->tableViewCellForRowAtIndexPath(*thread->table, {0, 0});
        ASSERT_TRUE(waitFor([&] { return !thread->loading; }));
    }
    ASSERT_EQ(thread->comments.size(), static_cast<std::size_t>(kLongTopicComments));
    auto listed = cids(*thread);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_EQ(listed.front(), 9000);
    thread->tableViewCellForRowAtIndexPath(*thread->table, {0, 0});
    EXPECT_FALSE(thread->loading);  // all listed: nothing more asked
    EXPECT_FALSE(thread->canDeleteCommentAtRow(0));
    // The reading position stays at the newest comment.
    EXPECT_GT(thread->table->contentOffset().y, 0);

    // A short topic opens before its first comment: asked from the first, as its opening page.
    auto shortThread = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(topic(1, 3), kClub, true);
    EXPECT_EQ(shortThread->nextPageOffset(), -17);
    ASSERT_TRUE(waitFor([&] { return !shortThread->loading; }));
    EXPECT_EQ(shortThread->comments.size(), 3u);
    EXPECT_EQ(shortThread->totalCommentsCount, 3);
}

TEST_F(BoardScreensSim, ReplyCarriesTheMentionAndNamesOnlyAMemberAsAnswered) {
    auto thread = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(topic(kLongTopic, kLongTopicComments), kClub, true);
    show(thread);
    ASSERT_TRUE(waitFor([&] { return !thread->loading; }));
    auto found = std::find_if(thread->comments.rbegin(), thread->comments.rend(),
                              [](const auto& c) { return c->from_id.toInt64() == 4; });
    ASSERT_NE(found, thread->comments.rend());
    auto member = *found;
    auto author = APIStorage::sharedStorage()->getUser(4);
    ASSERT_TRUE(author);
    const std::string name = author->first_name.toString();

    EXPECT_TRUE(thread->offersWriteMessage(*member));
    thread->answerComment(member);
    EXPECT_EQ(thread->MessageField->text(), name + ", ");
    thread->MessageField->setText(name + ",   thanks  \n\n\n\nbye ");
    const auto listedBefore = thread->comments.size();
    thread->SendButtonPressed();
    ASSERT_EQ(thread->comments.size(), listedBefore + 1);  // newest-page mode lists it at once
    auto sent = thread->comments.back();
    EXPECT_EQ(sent->text.toString(), name + ", thanks \n\nbye");
    EXPECT_EQ(sent->reply_to_uid.toInt64(), 4);
    EXPECT_EQ(sent->reply_to_cid.toInt64(), member->cid.toInt64());
    EXPECT_EQ(thread->currentTopic()->comments.toInt64(), kLongTopicComments + 1);
    ASSERT_TRUE(waitFor([&] { return !sent->cid.empty(); }));
    EXPECT_TRUE(thread->commentCids.count(sent->cid.toInt64()));
    EXPECT_TRUE(thread->canDeleteCommentAtRow(static_cast<int>(listedBefore)));  // the member's own
    auto onService = serviceComments(kLongTopic);
    ASSERT_EQ(onService.size(), static_cast<std::size_t>(kLongTopicComments + 1));
    EXPECT_EQ(core::jsonString(onService.back(), "text"), name + ", thanks \n\nbye");

    // Answering a comment written in the community's name: no member is named as answered,
    // and there is no one to write a message to.
    auto club = cachedGroup(kClub);
    auto byCommunity = std::make_shared<TamorComment>();
    byCommunity->from_id = -kClub;
    byCommunity->cid = 9002;
    EXPECT_FALSE(thread->offersWriteMessage(*byCommunity));
    thread->answerComment(byCommunity);
    EXPECT_TRUE(thread->replyTyUid.empty());
    EXPECT_EQ(TopicCommentsViewController::mentionText("g, ok", -kClub), "[club30001|g],  ok");
    EXPECT_EQ(TopicCommentsViewController::mentionText("Someone, ok", -kClub), "Someone, ok");
    thread->tap();  // a tap on the list drops the answer and the text
    EXPECT_TRUE(thread->replyToCid.empty());
    EXPECT_EQ(thread->MessageField->text(), "");
}

TEST_F(BoardScreensSim, FirstPageThreadListsASentCommentOnlyWhenItShowsTheTopicsEnd) {
    auto shown = topic(kLongTopic, kLongTopicComments);
    auto thread = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(shown, kClub, false);
    show(thread);
    ASSERT_TRUE(waitFor([&] { return !thread->loading; }));
    thread->MessageField->setText("late word");
    thread->SendButtonPressed();
    EXPECT_EQ(thread->comments.size(), 20u);
    EXPECT_EQ(shown->comments.toInt64(), kLongTopicComments + 1);
    thread->MessageField->setText("   \n ");
    thread->SendButtonPressed();
    EXPECT_EQ(shown->comments.toInt64(), kLongTopicComments + 1);  // blanks only: nothing sent
    // The sent comment reaches the service before the test ends, so that it lands in no other.
    EXPECT_TRUE(waitFor([&] { return serviceComments(kLongTopic).size() == kLongTopicComments + 1u; }));
}

}  // namespace
