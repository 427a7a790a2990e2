// The profile page's rules that need no service: the counter grid, the status row, the header
// picture's drift, relation keys, photo strip widths, dial and share links, and how wall
// answers merge (first page replaces, later pages add only unseen posts, error 18 bans).
#include <gtest/gtest.h>

#include <cmath>

#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Device.h"
#include "platform/ui/Label.h"
#include "walls/WallViewController.h"

namespace {

class WallPageRules : public ::testing::Test {
protected:
    void TearDown() override { core::Device::configure(core::DeviceProfile::phone()); }
    static void use(core::Idiom idiom, core::Orientation orientation, double longSide = 480) {
        core::DeviceProfile p = idiom == core::Idiom::Tablet ? core::DeviceProfile::tablet() : core::DeviceProfile::phone();
        p.orientation = orientation;
        if (idiom == core::Idiom::Phone) p.screenHeight = longSide;
        core::Device::configure(p);
    }
    // A wall answer for the page, as the data layer announces it.
    static std::shared_ptr<wall_get_req> answer(const WallViewController& page, int offset, const core::Json& body) {
        auto request = std::make_shared<wall_get_req>();
        request->offset = offset;
        request->senderGUID = page.guid();
        request->buildresponse(body);
        return request;
    }
    static core::Json posts(int count, std::initializer_list<int> ids) {
        core::Json wall = core::Json::array({count});
        for (int id : ids) wall.push_back({{"id", id}, {"from_id", 5}, {"to_id", 5}, {"date", 1700000000}, {"text", "x"}});
        return {{"response", {{"wall", wall}, {"profiles", core::Json::array()}, {"groups", core::Json::array()}}}};
    }
};

}  // namespace

TEST_F(WallPageRules, CounterGridForEachDisplay) {
    struct Case {
        core::Idiom idiom;
        core::Orientation orientation;
        double longSide;
        double width;
        int columns;
        double button;
    };
    const Case cases[] = {
        {core::Idiom::Phone, core::Orientation::LandscapeLeft, 480, 480, 4, 110},
        {core::Idiom::Phone, core::Orientation::LandscapeRight, 568, 568, 5, 104},
        {core::Idiom::Phone, core::Orientation::Portrait, 480, 320, 3, 96},
        {core::Idiom::Tablet, core::Orientation::Portrait, 480, 480, 4, 110},
    };
    for (const Case& c : cases) {
        use(c.idiom, c.orientation, c.longSide);
        const auto g = WallViewController::counterGrid(c.orientation);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.button, c.button);
        EXPECT_EQ(g.gap, 8);
    }
    EXPECT_EQ(WallViewController::counterGridHeight(7, 3), 181);
    EXPECT_EQ(WallViewController::counterGridHeight(4, 3), 118);
    EXPECT_EQ(WallViewController::counterGridHeight(8, 3), 181);  // the eighth is not shown
    EXPECT_EQ(WallViewController::counterGridHeight(2, 4), 55);
}

TEST_F(WallPageRules, StatusRowAndHeaderPictureDrift) {
    EXPECT_EQ(WallViewController::statusRowHeightForTextHeight(0), 50);
    EXPECT_EQ(WallViewController::statusRowHeightForTextHeight(20), 50);
    EXPECT_EQ(WallViewController::statusRowHeightForTextHeight(40), 67);
    EXPECT_EQ(WallViewController::headerPictureCentre(0), -32);
    EXPECT_EQ(WallViewController::headerPictureCentre(-60), 2);
    EXPECT_EQ(WallViewController::headerPictureCentre(-328), 160);
    EXPECT_EQ(WallViewController::headerPictureCentre(-329), std::nullopt);
}

TEST_F(WallPageRules, RelationKeysBySex) {
    EXPECT_EQ(WallViewController::relationKey("parent", true), "mother");
    EXPECT_EQ(WallViewController::relationKey("grandchild", false), "grandson");
    EXPECT_EQ(WallViewController::relationKey("4", true), "wife");
    // Spelled with the Cyrillic es first, for both sexes.
    EXPECT_EQ(WallViewController::relationKey("5", true), "\xD1\x81omplicated");
    EXPECT_EQ(WallViewController::relationKey("5", false), "\xD1\x81omplicated");
    EXPECT_EQ(WallViewController::relationKey("cousin", true), "");
}

TEST_F(WallPageRules, PhotoStripWidths) {
    TamorPhoto wide;
    wide.width = TamorValue(600);
    wide.height = TamorValue(400);
    EXPECT_EQ(WallViewController::rowHeightForPhoto(wide, false), 81 + 6);
    EXPECT_EQ(WallViewController::rowHeightForPhoto(wide, true), 81 + 13);
    TamorPhoto unsized;
    EXPECT_EQ(WallViewController::rowHeightForPhoto(unsized, false), 54 + 6);
}

TEST_F(WallPageRules, DialLinkKeepsOnlyWhatADiallerReads) {
    EXPECT_EQ(WallViewController::dialLink("+7 940 387-24-47"), "tel://%2B79403872447");
    EXPECT_EQ(WallViewController::dialLink("*100#"), "tel://%2A100%23");
    EXPECT_EQ(WallViewController::dialLink("123@evil.example/?x=1"), "tel://1231");
    EXPECT_EQ(WallViewController::dialLink("call me"), "");
}

TEST_F(WallPageRules, WallAnswersMergeByPostId) {
    auto page = WallViewController::init();
    page->loading = true;
    page->wallDidLoaded(answer(*page, 0, posts(30, {1, 2, 2, 3})));
    EXPECT_FALSE(page->loading);
    EXPECT_EQ(page->wallPosts.size(), 3u);  // the repeat inside one answer is kept once
    EXPECT_EQ(page->totalWallPostsCount, 30);
    EXPECT_FALSE(page->endReached);

    page->wallDidLoaded(answer(*page, 3, posts(30, {3, 4})));
    EXPECT_EQ(page->wallPosts.size(), 4u);
    page->wallDidLoaded(answer(*page, 4, posts(30, {1, 4})));
    EXPECT_EQ(page->wallPosts.size(), 4u);
    EXPECT_TRUE(page->endReached);

    // Another screen's answer never touches the page.
    auto foreign = answer(*page, 0, posts(1, {9}));
    foreign->senderGUID = "other";
    page->wallDidLoaded(foreign);
    EXPECT_EQ(page->wallPosts.size(), 4u);

    // A first page replaces the wall.
    page->wallDidLoaded(answer(*page, 0, posts(2, {7, 8})));
    EXPECT_EQ(page->wallPosts.size(), 2u);
    EXPECT_EQ(page->totalWallPostsCount, 2);
}

TEST_F(WallPageRules, Error18BansThePageUntilANormalAnswer) {
    auto page = WallViewController::init();
    page->wallDidLoaded(answer(*page, 0, {{"error", {{"error_code", 18}, {"error_msg", "deleted"}}}}));
    EXPECT_TRUE(page->deletedOrBanned);
    EXPECT_TRUE(page->wallPosts.empty());
    page->wallDidLoaded(answer(*page, 0, posts(1, {1})));
    EXPECT_FALSE(page->deletedOrBanned);
    EXPECT_EQ(page->wallPosts.size(), 1u);
}

TEST_F(WallPageRules, ShareLinksByOwnerKind) {
    WallViewController::setSiteAddress("https://site.example");
    auto page = WallViewController::init();
    EXPECT_EQ(page->shareLink(), "");
    struct Case {
        const char* type;
        const char* path;
    };
    for (const Case& c : {Case{"group", "/club7"}, Case{"page", "/public7"}, Case{"event", "/event7"}}) {
        auto group = TamorGroup::initWithDictionary({{"gid", 7}, {"name", "G"}, {"type", c.type}});
        auto other = WallViewController::init();
        // The owner is set without loading (the page is not shown); only the link is read.
        other->updated = true;
        other->setGroup(group);
        EXPECT_EQ(other->shareLink(), std::string("https://site.example") + c.path);
    }
    // With no site configured there is no link to open or copy.
    WallViewController::setSiteAddress("");
    auto member = WallViewController::init();
    member->updated = true;
    member->setUser(TamorUser::initWithDictionary({{"uid", 5}, {"first_name", "M"}}));
    EXPECT_EQ(member->shareLink(), "");
}

TEST_F(WallPageRules, RotationKeepsTheTopPostWithTheSameFractionHidden) {
    auto page = WallViewController::init();
    page->wallDidLoaded(answer(*page, 0, posts(3, {1, 2, 3})));
    const double heights[] = {80, 120, 100};
    for (int i = 0; i < 3; ++i) {
        page->wallPosts[i]->heightPortrait = static_cast<float>(heights[i]);
        page->wallPosts[i]->heightLandscape = static_cast<float>(heights[i] / 2);
    }
    // Without an owner there is no header row above the posts.
    EXPECT_EQ(page->offsetForRow({1, 2}, 0.5), 80 + 120 + 50);
    EXPECT_EQ(page->offsetForRow({2, 0}, 1), 80 + 120 + 100 + 44);
    page->currentOrientation = core::Orientation::LandscapeLeft;
    EXPECT_EQ(page->offsetForRow({1, 1}, 0.25), 40 + 15);
}

// A title-value row of the Information tab shows its title twice: in the text, and over it in
// the title label's own colour. The two must lie on one another once the row has its height.
TEST_F(WallPageRules, AnInformationRowsTitleCoversTheSameWordsOfItsText) {
    use(core::Idiom::Phone, core::Orientation::Portrait);
    auto page = WallViewController::init();
    page->updated = true;
    page->setGroup(TamorGroup::initWithDictionary(
        {{"gid", 7}, {"name", "G"}, {"type", "group"}, {"description", "Indie music finds, welcome aboard and stay a while"}}));
    page->view();
    ASSERT_TRUE(page->InfoTable);
    ASSERT_GE(page->subInfoSection, 0);
    auto& table = *page->InfoTable;
    const ui::IndexPath ip{page->subInfoSection, 0};
    const double rowHeight = page->tableViewHeightForRowAtIndexPath(table, ip);
    auto cell = page->tableViewCellForRowAtIndexPath(table, ip);
    cell->setFrame({0, 0, 320, rowHeight});
    cell->layoutIfNeeded();
    const std::string& entry = page->infoArray.at(0);
    const std::string titleWords = entry.substr(0, entry.find(WallViewController::kInfoSeparator));
    std::shared_ptr<ui::Label> title, text;
    for (const auto& v : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) (label->text() == titleWords ? title : text) = label;
    ASSERT_TRUE(title && text);
    const double line = text->font().lineHeight();
    const double lines = std::round((rowHeight - 32) / line);  // the only row: its text and 32 points
    ASSERT_GE(lines, 2);
    const double textTop = text->frame().y() + (text->frame().height() - lines * line) / 2;
    const double titleTop = title->frame().y() + (title->frame().height() - line) / 2;
    EXPECT_NEAR(textTop, titleTop, 1.0);
}
