#include "news/CommentsCellSupport.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/CountString.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "views/TamorImageLoader.h"

namespace commentcells {

bool statusBarLandscape() { return core::isLandscape(core::Device::orientation()); }

double rowWidth() {
    if (core::Device::isTablet()) return 480;
    return statusBarLandscape() ? ui::Screen::mainScreen().bounds().height() : 320;
}

std::int64_t likeCount(const std::shared_ptr<TamorLikes>& likes) { return likes ? likes->count.toInt64() : 0; }

std::string likeText(const std::shared_ptr<TamorLikes>& likes) {
    if (!likes) return {};
    const std::int64_t n = likes->count.toInt64();
    auto L = [](const char* key) { return core::Strings::localized(key); };
    if (likes->user_likes.toInt64() != 0)
        return CountString::getCountStringForNumber(TamorValue(n - 1), L("selfonlylike"), L("1 selflike"),
                                                    L("2 selflike"), L("2 selflike"));
    return CountString::getCountStringForNumber(TamorValue(n), L("No like"), L("1 like"), L("2 like"), L("2 like"));
}

void bindImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& filter) {
    if (!view) return;
    auto loader = TamorImageLoader::Instance();
    if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, filter, true)) {
        view->setImage(image);
        return;
    }
    view->setImage(gfx::Image::named("AvatarLoading_4"));
    loader->loadImageAndImageViewAndFilterCancel(url, view, filter, true);
}

void setOnlineImages(ui::ImageView& mark, bool mobile) {
    mark.setImage(gfx::Image::named(mobile ? "mobileonline_blue" : "Online"));
    mark.setHighlightedImage(gfx::Image::named(mobile ? "mobileonline_white" : "Online_selected"));
}

double textWidth(const std::string& text, const gfx::Font& font) { return ui::text::lineWidth(text, font); }

double textHeight(const std::string& text, const gfx::Font& font, double width) {
    if (text.empty()) return 0;
    auto lines = ui::text::linesForWidth(text, font, width, 0, ui::LineBreakMode::WordWrap);
    return ui::text::sizeOfLines(lines, font).height;
}

std::string ownerName(std::int64_t ownerId) {
    auto storage = APIStorage::sharedStorage();
    if (ownerId < 1) {
        auto group = storage->getGroup(-ownerId);
        return group ? group->name.toString() : std::string();
    }
    auto user = storage->getUser(ownerId);
    return user ? user->first_name.toString() + " " + user->last_name.toString() : std::string();
}

void openWall(std::int64_t ownerId, const std::shared_ptr<ui::View>& fromView) {
    auto screens = LinkScreens::shared();
    if (!screens) return;
    auto storage = APIStorage::sharedStorage();
    std::shared_ptr<TamorUser> user;
    std::shared_ptr<TamorGroup> group;
    if (ownerId < 1) group = storage->getGroup(-ownerId);
    else user = storage->getUser(ownerId);
    if (user || group) screens->showWall(user, group, fromView);
}


std::shared_ptr<ui::ImageView> makeImageView(const ui::Rect& frame, const std::string& image) {
    auto view = std::make_shared<ui::ImageView>(frame);
    if (!image.empty()) view->setImage(gfx::Image::named(image));
    return view;
}

std::shared_ptr<ui::View> makeDownLine(double width, double y) {
    auto line = std::make_shared<ui::View>(ui::Rect{0, y, width, 1});
    line->setBackgroundColor(gfx::Color::rgb255(218, 224, 232));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    return line;
}

}  // namespace commentcells
