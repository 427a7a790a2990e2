#include "news/NewsPostAuthor.h"

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "news/NewsRows.h"
#include "news/WallViewCellWithComment.h"
#include "platform/core/Strings.h"
#include "storage/APIStorage.h"

void fillPostAuthor(WallViewCell& cell, std::int64_t fromId) {
    cell.avatar1Image->setTag(fromId);
    auto storage = APIStorage::sharedStorage();
    if (fromId <= 0) {
        if (auto group = storage->getGroup(-fromId)) {
            cell.setName(group->name.toString());
            news_rows::showImage(cell.avatar1Image, news_rows::avatarUrl(*group), "4");
        }
        cell.setOnline(false);
        return;
    }
    auto user = storage->getUser(fromId);
    if (user) {
        cell.setName(news_rows::fullName(*user));
        news_rows::showImage(cell.avatar1Image, news_rows::avatarUrl(*user), "4");
        news_rows::setOnlineImages(*cell.onlineImage, user->online_mobile.toBool());
    }
    cell.setOnline(user && user->online.toInt() == 1);
}

void fillLastComment(WallViewCellWithComment& cell, const TamorPost& post) {
    if (!post.comments || !post.comments->list || post.comments->list->empty()) return;
    const auto& last = post.comments->list->back();
    cell.commentTextLabel->setText(last->text.toString());
    const std::int64_t count = post.comments->count.toInt64();
    cell.commentLastLabel->setText(count == 1 ? core::Strings::localized("LastComment")
                                              : news_rows::countText(count, "1 LastCommentOf", "1 LastCommentOf",
                                                                     "2 LastCommentOf", "3 LastCommentOf"));
    const std::int64_t author = last->from_id.toInt64();
    auto storage = APIStorage::sharedStorage();
    cell.commentNameLabel->setText({});
    if (author <= 0) {
        if (auto group = storage->getGroup(-author)) {
            cell.commentNameLabel->setText(group->name.toString());
            news_rows::showImage(cell.commentLastImage, news_rows::avatarUrl(*group), "4");
        }
    } else if (auto user = storage->getUser(author)) {
        cell.commentNameLabel->setText(news_rows::fullName(*user));
        news_rows::showImage(cell.commentLastImage, news_rows::avatarUrl(*user), "4");
    }
}
