#include "news/NewsPostAuthor.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "news/NewsRows.h"
#include "storage/APIStorage.h"

void fillPostAuthor(WallViewCell& cell, std::int64_t fromId) {
    cell.avatar1Image->setTag(static_cast<int>(fromId));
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
