#include "app/RepostRowsInstall.h"

#include <memory>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "news/NewsPostAuthor.h"
#include "news/NewsRows.h"
#include "news/NewsViewController.h"
#include "news/WallViewCellWithComment.h"
#include "people/RepostRows.h"
#include "platform/core/Strings.h"
#include "platform/ui/GestureRecognizer.h"
#include "storage/APIStorage.h"

namespace app {
namespace {

class PostRowsWithComment : public RepostRows {
public:
    ui::TableViewCellPtr rowForRepost(ui::TableView& table, const TamorNewsfeedComment& item,
                                      std::function<void(std::int64_t)> avatarTapped) override {
        const auto& post = item.post_object;
        if (!post) return nullptr;
        auto cell = std::dynamic_pointer_cast<WallViewCellWithComment>(
            table.dequeueReusableCellWithIdentifier(WallViewCellWithComment::kReuseIdentifier));
        if (!cell) {
            cell = WallViewCellWithComment::create();
            auto background = std::make_shared<ui::View>();
            background->setBackgroundColor(gfx::Color::white());
            background->setUserInteractionEnabled(false);
            cell->setBackgroundView(background);
            cell->contentView()->setBackgroundColor(gfx::Color::white());
            // A table's cells serve only that table's screen: the action made with the cell stays
            // right. The avatar's tag is the author of the post the row shows now.
            std::weak_ptr<ui::View> avatar = cell->avatar1Image;
            cell->avatar1Image->addGestureRecognizer(
                std::make_shared<ui::TapGestureRecognizer>([avatar, avatarTapped](ui::GestureRecognizer& g) {
                    auto v = avatar.lock();
                    if (v && g.state() == ui::GestureRecognizer::Recognized && avatarTapped) avatarTapped(v->tag());
                }));
            cell->avatar1Image->setUserInteractionEnabled(true);
        }
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        fillPostAuthor(*cell, post->from_id.toInt64());
        fillLastComment(*cell, *post);
        cell->setPost(post);
        return cell;
    }

    double heightForRepost(const TamorNewsfeedComment& item, core::Orientation o) override {
        const auto& post = item.post_object;
        return (post ? NewsViewController::newsRowHeight(*post, news_rows::orientationNumber(o)) : 0) +
               WallViewCellWithComment::kStripHeight;
    }
};

}  // namespace

void installRepostRows() { RepostRows::setShared(std::make_shared<PostRowsWithComment>()); }

}  // namespace app
