#include "views/AvatarURL.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "platform/ui/Screen.h"

namespace avatar_url {

std::string forScreen(const TamorUser& user) {
    if (ui::Screen::mainScreen().scale() >= 2 && !user.photo_medium_rec.emptyText()) return user.photo_medium_rec.toString();
    return user.photo_rec.toString();
}

std::string forScreen(const TamorGroup& group) {
    if (ui::Screen::mainScreen().scale() >= 2 && !group.photo_medium.emptyText()) return group.photo_medium.toString();
    return group.photo.toString();
}

}  // namespace avatar_url
