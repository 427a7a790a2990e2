#include "news/FeedbackUsersViewController.h"

#include "SDK/model/TamorUser.h"
#include "messaging/LinkScreens.h"
#include "news/NewsListFrame.h"
#include "news/NewsRows.h"
#include "people/GroupListCell.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "storage/APIStorage.h"
#include "views/UIButtonCustom.h"
#include "shell/ScreenExit.h"

std::shared_ptr<FeedbackUsersViewController> FeedbackUsersViewController::initWithArray(std::vector<TamorValue> ids) {
    auto screen = std::shared_ptr<FeedbackUsersViewController>(new FeedbackUsersViewController());
    screen->getGroupsArray = std::move(ids);
    return screen;
}

FeedbackUsersViewController::~FeedbackUsersViewController() {
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

void FeedbackUsersViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<FeedbackUsersViewController>(shared_from_this());
    table = news_list::makeTable(*view(), me, me);
    table->setBackgroundColor(news_rows::kBackdrop);
    std::weak_ptr<FeedbackUsersViewController> weak = me;
    BackButton = news_list::makeBackButton([weak] {
        if (auto screen = weak.lock()) screen->BackButtonPressed();
    });
}

void FeedbackUsersViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized("List"));
    navigationItem()->setHidesBackButton(true);
    news_list::showBackButton(*this, BackButton);
    news_rows::addBackdrop(*table, view()->bounds().width());
    table->setBounces(true);
    table->setAlwaysBounceVertical(true);
}

void FeedbackUsersViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    layoutFor(core::Device::orientation(), 0);
}

void FeedbackUsersViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    CContainerViewController::willRotateToInterfaceOrientationDuration(o, duration);
    layoutFor(o, duration);
}

void FeedbackUsersViewController::layoutFor(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration,
                                            [&] { news_list::layoutBackAndTable(*BackButton, *table, *view(), o); });
}

unsigned FeedbackUsersViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void FeedbackUsersViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

int FeedbackUsersViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int) {
    if (&t != table.get()) return 0;
    return static_cast<int>(getGroupsArray.size()) + 1;
}

double FeedbackUsersViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return static_cast<std::size_t>(ip.row) < getGroupsArray.size() ? kMemberRowHeight : kClosingRowHeight;
}

ui::TableViewCellPtr FeedbackUsersViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= getGroupsArray.size()) {
        auto cell = news_rows::loadingCell(t, true, kClosingRowHeight, false);
        news_rows::showText(*cell, news_rows::countText(static_cast<std::int64_t>(getGroupsArray.size()), "No men", "1 men",
                                                        "2 men", "3 men"));
        return cell;
    }
    // The people lists' member row, with its full-width line and white backgrounds.
    auto cell = std::dynamic_pointer_cast<GroupListCell>(t.dequeueReusableCellWithIdentifier(GroupListCell::kReuseIdentifier));
    if (!cell) {
        cell = GroupListCell::create();
        cell->prepare(0, 568);
    }
    auto user = APIStorage::sharedStorage()->getUser(getGroupsArray[row].toInt64());
    if (!user) {
        cell->setName("");
        cell->onlineImage->setHidden(true);
        cell->avatarImage->setImage(gfx::Image::named("AvatarLoading_4"));
        return cell;
    }
    news_rows::showImage(cell->avatarImage, news_rows::avatarUrl(*user), "4");
    cell->onlineImage->setHidden(user->online.toInt() != 1);
    news_rows::setOnlineImages(*cell->onlineImage, user->online_mobile.toBool());
    cell->setName(news_rows::fullName(*user));
    return cell;
}

void FeedbackUsersViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    // A member missing from the cache has no page to open.
    if (row < getGroupsArray.size()) {
        auto storage = APIStorage::sharedStorage();
        if (auto cached = storage->getUser(getGroupsArray[row].toInt64())) {
            auto user = storage->addUser(cached);
            if (auto screens = LinkScreens::shared()) screens->showWall(user, nullptr, view());
        }
    }
    t.deselectRowAtIndexPathAnimated(ip, true);
}
