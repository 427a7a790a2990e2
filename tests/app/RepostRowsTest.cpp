// The likers' reposts rows as the program installs them: the news screens' post row with the
// repost's last comment under it, as tall as the post and the strip.
#include <gtest/gtest.h>

#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorPost.h"
#include "app/RepostRowsInstall.h"
#include "news/NewsRows.h"
#include "news/NewsViewController.h"
#include "news/WallViewCellWithComment.h"
#include "people/RepostRows.h"
#include "platform/core/Strings.h"
#include "platform/ui/TableView.h"

namespace {

using core::Json;

TEST(RepostRowsInstall, ARepostIsThePostRowWithItsLastCommentUnderIt) {
    app::installRepostRows();
    auto rows = RepostRows::shared();
    ASSERT_TRUE(rows);
    const Json item = {{"type", "post"},
                       {"source_id", 5},
                       {"post_id", 41},
                       {"date", 1700000000},
                       {"text", "Reposted with a word of my own"},
                       {"from_id", 5},
                       {"comments", {{"count", 1}, {"list", {{{"cid", 9}, {"from_id", 7}, {"text", "Agreed!"}, {"date", 1700000100}}}}}}};
    newsfeed_getComments_res answer;
    answer.initWithDictionary({{"response", {{"items", Json::array({item})}, {"profiles", Json::array()}}}});
    ASSERT_TRUE(answer.items && answer.items->size() == 1u);
    const auto& repost = *answer.items->front();
    ASSERT_TRUE(repost.post_object);

    ui::TableView table({0, 0, 320, 480});
    std::vector<std::int64_t> tapped;
    auto cell = std::dynamic_pointer_cast<WallViewCellWithComment>(
        rows->rowForRepost(table, repost, [&](std::int64_t from) { tapped.push_back(from); }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->commentTextLabel->text(), "Agreed!");
    EXPECT_EQ(cell->commentLastLabel->text(), core::Strings::localized("LastComment"));
    EXPECT_EQ(cell->avatar1Image->tag(), 5);

    for (auto o : {core::Orientation::Portrait, core::Orientation::LandscapeLeft})
        EXPECT_EQ(rows->heightForRepost(repost, o),
                  NewsViewController::newsRowHeight(*repost.post_object, news_rows::orientationNumber(o)) +
                      WallViewCellWithComment::kStripHeight);
    RepostRows::setShared(nullptr);
}

}  // namespace
