// The demo world as a member sees it by hand: started on any day, its news and its answers
// lie within the weeks the client asks for, and a post's like count is backed by its likers.
#include <gtest/gtest.h>

#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::Json;
using simtest::SimFixture;

constexpr std::int64_t kTimeBase = 1700000000;  // the demo world's own time base
constexpr std::int64_t kSixtyDays = 60 * 86400;

sim::SimulatorOptions runningOn(std::int64_t now) {
    sim::SimulatorOptions o;
    o.shiftDates = true;
    o.shiftContentDates = true;  // as the program's own simulator runs
    o.fixedNow = now;
    return o;
}

TEST(DemoWorld, NewsAndAnswersFallInTheLastSixtyDaysWhateverDayItStarts) {
    for (std::int64_t now : {kTimeBase, kTimeBase + 3 * 365 * 86400 + 12345}) {
        SimFixture f(runningOn(now));
        ASSERT_TRUE(f.started) << f.startError;
        ASSERT_TRUE(f.signIn());
        const simtest::Pairs window = {{"start_time", std::to_string(now - kSixtyDays)},
                                       {"end_time", std::to_string(now)}};
        Json answers = f.call("notifications.get", window);
        ASSERT_TRUE(answers.contains("response")) << answers.dump();
        EXPECT_GT(answers["response"]["count"].get<std::int64_t>(), 0) << "on " << now;

        Json news = f.call("newsfeed.get", window);
        ASSERT_TRUE(news.contains("response")) << news.dump();
        ASSERT_FALSE(news["response"]["items"].empty()) << "on " << now;
        for (const auto& item : news["response"]["items"]) {
            EXPECT_LE(item["date"].get<std::int64_t>(), now);
            EXPECT_GE(item["date"].get<std::int64_t>(), now - kSixtyDays);
        }
    }
}

TEST(DemoWorld, EveryPostsLikeCountIsItsNumberOfLikers) {
    SimFixture f(runningOn(kTimeBase));
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    Json news = f.call("newsfeed.get", {{"count", "100"}});
    ASSERT_TRUE(news.contains("response")) << news.dump();
    int liked = 0;
    for (const auto& item : news["response"]["items"]) {
        if (item["type"] != "post") continue;  // photos added carry no likes of a post
        const auto count = item["likes"]["count"].get<std::int64_t>();
        if (count == 0) continue;
        ++liked;
        Json likers = f.call("likes.getList", {{"type", "post"},
                                               {"owner_id", std::to_string(item["source_id"].get<std::int64_t>())},
                                               {"item_id", std::to_string(item["post_id"].get<std::int64_t>())}});
        ASSERT_TRUE(likers.contains("response")) << likers.dump();
        EXPECT_EQ(likers["response"]["count"].get<std::int64_t>(), count) << item.dump();
        EXPECT_EQ(static_cast<std::int64_t>(likers["response"]["users"].size()), count);
    }
    EXPECT_GT(liked, 0);
}

// Photos a friend added stand in the feed by their date, as the count and then the photos.
TEST(DemoWorld, TheFeedListsPhotosAFriendAddedAmongThePostsByDate) {
    SimFixture f(runningOn(kTimeBase));
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    Json news = f.call("newsfeed.get", {{"count", "100"}});
    ASSERT_TRUE(news.contains("response")) << news.dump();
    const Json& items = news["response"]["items"];
    const Json* photos = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(items[i - 1]["date"].get<std::int64_t>(), items[i]["date"].get<std::int64_t>());
        }
        if (items[i]["type"] == "photo") photos = &items[i];
    }
    ASSERT_NE(photos, nullptr) << "no photo item in the feed";
    const Json& list = (*photos)["photos"];
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].get<std::int64_t>(), static_cast<std::int64_t>(list.size() - 1));
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_TRUE(list[i].contains("src_big")) << list[i].dump();
    bool named = false;
    for (const auto& p : news["response"]["profiles"]) named = named || p["uid"] == (*photos)["source_id"];
    EXPECT_TRUE(named) << "the photos' source is not among the profiles";
}

}  // namespace
