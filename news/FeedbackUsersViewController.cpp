#include "news/FeedbackUsersViewController.h"

#include "SDK/model/TamorUser.h"
#include "messaging/LinkScreens.h"
#include "news/NewsListFrame.h"
#include "news/NewsRows.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "views/UIButtonCustom.h"
#include "shell/ScreenExit.h"

namespace {

constexpr const char* kMemberCell = "GroupListCell";

// A member row: avatar, name and the online mark right after the name.
class MemberCell : public ui::TableViewCell {
public:
    MemberCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kMemberCell) {
        setFrame({0, 0, 320, FeedbackUsersViewController::kMemberRowHeight});
        contentView()->setFrame(bounds());
        avatarImage = std::make_shared<ui::ImageView>(ui::Rect{9, 6, 40, 40});
        nameLabel = std::make_shared<ui::Label>(ui::Rect{58, 15, 230, 21});
        nameLabel->setFont(gfx::Font::boldSystemFont(15));
        nameLabel->setTextColor(gfx::Color::rgb255(43, 58, 82));
        nameLabel->setHighlightedTextColor(gfx::Color::white());
        nameLabel->setBackgroundColor(gfx::Color::clear());
        onlineImage = std::make_shared<ui::ImageView>(ui::Rect{0, 21, 7, 10});
        onlineImage->setHidden(true);
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{avatarImage, nameLabel, onlineImage})
            contentView()->addSubview(v);
    }
    void setName(const std::string& name) {
        nameLabel->setText(name);
        const double width = std::min(ui::text::lineWidth(name, nameLabel->font()), nameLabel->frame().width());
        onlineImage->setFrame({nameLabel->frame().x() + width + 4, 21, 7, 10});
    }
    std::shared_ptr<ui::ImageView> avatarImage, onlineImage;
    std::shared_ptr<ui::Label> nameLabel;
};

}  // namespace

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
    auto cell = std::dynamic_pointer_cast<MemberCell>(t.dequeueReusableCellWithIdentifier(kMemberCell));
    if (!cell) {
        cell = std::make_shared<MemberCell>();
        auto separator = std::make_shared<ui::View>(ui::Rect{0, 51, 568, 1});
        separator->setBackgroundColor(news_rows::kSeparator);
        separator->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(separator);
        auto background = std::make_shared<ui::View>();
        background->setBackgroundColor(gfx::Color::white());
        cell->setBackgroundView(background);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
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
