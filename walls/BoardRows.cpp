#include "walls/BoardRows.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Device.h"
#include "platform/core/Json.h"
#include "platform/core/Strings.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/StatusRow.h"
#include "walls/WallViewController.h"

namespace board_rows {
void open(const ui::ViewControllerPtr& screen, ui::ViewController& from) {
    if (!screen) return;
    auto me = std::static_pointer_cast<ui::ViewController>(from.shared_from_this());
    iPadMainViewController::pushViewControllerFromController(screen, me);
    if (core::Device::isTablet()) return;
    std::shared_ptr<ui::NavigationController> nav = from.navigationController();
    if (!nav) nav = MainViewController::Instance();
    if (nav) nav->pushViewControllerAnimated(screen, true);
}

void openOwnerPage(std::int64_t owner, ui::ViewController& from) {
    auto storage = APIStorage::sharedStorage();
    std::shared_ptr<TamorUser> user;
    std::shared_ptr<TamorGroup> group;
    if (owner > 0) user = storage->getUser(owner);
    else group = storage->getGroup(-owner);
    if (!user && !group) return;
    auto screen = MainViewController::getWallViewControllerForUserOrGroup(user, group);
    if (!screen) {
        auto page = WallViewController::init();
        if (user) page->setUser(user);
        else page->setGroup(group);
        screen = page;
    }
    open(screen, from);
}

ui::TableViewCellPtr statusCell(ui::TableView& table, double height, double spinnerY, bool whiteBackground) {
    status_row::Style style;
    style.spinnerY = spinnerY;
    style.labelHeight = height;
    style.lines = 0;
    style.background = whiteBackground ? gfx::Color::white() : gfx::Color::clear();
    return status_row::dequeue(table, "LoadingCell", style);
}

void showStatus(ui::TableViewCell& cell, bool spinning, const std::string& text) { status_row::show(cell, spinning, text); }

bool showPaging(ui::TableViewCell& cell, int listed, int total, bool loading, bool endReached, const std::string& endText) {
    const bool spinning = !endReached && (listed < total || loading);
    showStatus(cell, spinning, endText);
    return spinning;
}

void placeListUnderTabletHeader(ui::TableView& table, const ui::View& root) {
    if (!core::Device::isTablet()) return;
    const ui::Rect b = root.bounds();
    table.setFrame({0, 40, b.width(), b.height() - 40});
}

std::string countText(std::int64_t count, const char* none, const char* one, const char* two, const char* three) {
    auto L = [](const char* key) { return core::Strings::localized(key); };
    return MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(TamorValue(count), L(none), L(one),
                                                                                           L(two), L(three));
}

std::int64_t signedInMember() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

}  // namespace board_rows
