// The news screen around its lists: its views, the segment bars, appearance, rotation with
// the reading position of each table, and posting from the first news row.
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPost.h"
#include "news/NewsNotifications.h"
#include "news/NewsRows.h"
#include "news/NewsViewController.h"
#include "news/WallViewCellWithComment.h"
#include "platform/core/Device.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "shell/BufferedNavigationController.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/ImagePickerSource.h"

namespace {

NewsViewController::ComposerFactory& composerFactory() {
    static NewsViewController::ComposerFactory factory;
    return factory;
}

constexpr int kPhotoSheetTag = 2;

}  // namespace

void NewsViewController::setComposerFactory(ComposerFactory factory) { composerFactory() = std::move(factory); }
bool NewsViewController::hasComposerFactory() { return static_cast<bool>(composerFactory()); }

std::shared_ptr<ui::TableView> NewsViewController::makeTable(NewsList list) {
    auto me = std::static_pointer_cast<NewsViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height()});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(list == NewsList::News ? gfx::Color::white() : news_rows::kBackdrop);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(table);
    return table;
}

void NewsViewController::loadView() {
    ContainerViewController::loadView();
    const ui::Rect bounds = view()->bounds();
    WallTable = makeTable(NewsList::News);
    WallTableFeedback = makeTable(NewsList::Feedback);
    WallTableComments = makeTable(NewsList::Comments);

    // The first news row: the post and photo buttons.
    InfoViewCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "InfoViewCell");
    InfoViewCell->setFrame({0, 0, bounds.width(), kInfoRowHeight});
    InfoViewCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    InfoViewCell->contentView()->setBackgroundColor(news_rows::kBackdrop);
    // The buttons are placed in the content view at the cell's width: laid out first, or the
    // content view would still have its first width and stretch them again when it takes the
    // cell's (past the screen's edge in landscape).
    InfoViewCell->layoutIfNeeded();
    writeNewPostButton = std::make_shared<ui::Button>();
    writeNewPostButton->setFrame({6, 7, bounds.width() - 56, 31});
    writeNewPostButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    writeNewPostButton->setTitleColorForState(gfx::Color::rgb255(140, 150, 160), ui::ControlStateNormal);
    writeNewPostButton->titleLabel().setFont(gfx::Font::systemFont(14));
    writeNewPhotoButtonView = std::make_shared<ui::View>(ui::Rect{bounds.width() - 46, 7, 40, 31});
    writeNewPhotoButtonView->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    writeNewPhotoButton = std::make_shared<ui::Button>();
    writeNewPhotoButton->setFrame({0, 0, 40, 31});
    writeNewPhotoButtonView->addSubview(writeNewPhotoButton);
    InfoViewCell->contentView()->addSubview(writeNewPostButton);
    InfoViewCell->contentView()->addSubview(writeNewPhotoButtonView);
    std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
    writeNewPostButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto me = weak.lock()) me->newMessageButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    writeNewPhotoButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto me = weak.lock()) me->newMessagePhotoButtonPressed();
        },
        ui::ControlEventTouchUpInside);

    BarView = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 44});
    BarViewSegment = UISegmentedControlMy::create({7, 7, 306, 30});
    BarView->addSubview(BarViewSegment);
    if (core::Device::isTablet()) {
        iPadBarView = std::make_shared<ui::View>(ui::Rect{0, 0, 466, 44});
        iPadBarViewSegment = UISegmentedControlMy::create({0, 7, 466, 30});
        iPadBarView->addSubview(iPadBarViewSegment);
    }
}

void NewsViewController::viewDidLoad() {
    ContainerViewController::viewDidLoad();
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    navItem()->setHidesBackButton(true);
    const ui::Rect bounds = view()->bounds();
    std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());

    auto backdrop = std::make_shared<ui::ImageView>(ui::Rect{0, -480, bounds.width(), 480});
    backdrop->setImage(gfx::Image::named("profile_background"));
    backdrop->setBackgroundColor(news_rows::kBackdrop);
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    WallTable->addSubview(backdrop);

    writeNewPostButton->setBackgroundImageForState(gfx::Image::named("wall_input").stretchable(16, 14), ui::ControlStateNormal);
    writeNewPostButton->setBackgroundImageForState(gfx::Image::named("wall_input_pressed").stretchable(16, 14),
                                                   ui::ControlStateHighlighted);
    writeNewPostButton->setTitleForState(core::Strings::localized("WriteWallMy"), ui::ControlStateNormal);
    writeNewPhotoButton->setBackgroundImageForState(gfx::Image::named("profile_wall_photo_btn").stretchable(17, 13),
                                                    ui::ControlStateNormal);
    writeNewPhotoButton->setBackgroundImageForState(gfx::Image::named("profile_wall_photo_btn_pressed").stretchable(17, 13),
                                                    ui::ControlStateHighlighted);
    writeNewPostButton->setExclusiveTouch(true);
    writeNewPhotoButton->setExclusiveTouch(true);

    navBar()->addSubview(BarView);
    // The segment bar stands in for the title: the bar's own title, which would lie over the
    // middle segment and take its taps, is an empty view.
    navItem()->setTitleView(std::make_shared<ui::View>());
    BarViewSegment->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto me = weak.lock()) me->selectTab();
        },
        ui::ControlEventValueChanged);
    BarViewSegment->setSegmentCount(3);
    BarViewSegment->setTitleForIndex(core::Strings::localized("NewsDock"), 0);
    BarViewSegment->setTitleForIndex(core::Strings::localized("Answers"), 1);
    BarViewSegment->setTitleForIndex(core::Strings::localized("comments"), 2);
    BarViewSegment->setSelectedSegmentIndex(0);
    if (core::Device::isTablet()) {
        iPadBarViewSegment->addTargetActionForControlEvents(
            [weak](ui::Control&, ui::ControlEvents) {
                if (auto me = weak.lock()) me->iPadSelectTab();
            },
            ui::ControlEventValueChanged);
        iPadBarViewSegment->setSegmentCount(2);
        iPadBarViewSegment->setTitleForIndex(core::Strings::localized("Answers"), 0);
        iPadBarViewSegment->setTitleForIndex(core::Strings::localized("comments"), 1);
        iPadBarViewSegment->setSelectedSegmentIndexNoAction(0);
    }
    news_rows::addBackdrop(*WallTableComments, bounds.width());
    news_rows::addBackdrop(*WallTableFeedback, bounds.width());

    for (NewsList list : {NewsList::News, NewsList::Feedback, NewsList::Comments}) {
        auto table = tableFor(list);
        table->setExclusiveTouch(true);
        table->setBounces(true);
        auto header = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
        header->setFrame({0, -PullToRefreshView::kLoadingInset, bounds.width(), PullToRefreshView::kLoadingInset});
        header->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        table->addSubview(header);
        if (list == NewsList::News) refreshView = header;
        else if (list == NewsList::Feedback) refreshViewFeedback = header;
        else refreshViewComments = header;
        table->reloadData();
        showHeader(list);
    }
    setDisplay(std::static_pointer_cast<NewsListsDisplay>(std::static_pointer_cast<NewsViewController>(shared_from_this())));
    viewWillAppear(true);
}

void NewsViewController::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    if (!isViewLoaded()) return;
    navItem()->setHidesBackButton(true);
    currentOrientation = news_rows::statusBarOrientationNumber();
    for (NewsList list : {NewsList::News, NewsList::Feedback, NewsList::Comments}) tableFor(list)->reloadData();
    willAnimateRotationToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void NewsViewController::viewDidUnload() {
    if (BarView) BarView->removeFromSuperview();
    WallTable.reset();
    WallTableComments.reset();
    WallTableFeedback.reset();
    InfoViewCell.reset();
    writeNewPostButton.reset();
    writeNewPhotoButton.reset();
    writeNewPhotoButtonView.reset();
    BarViewSegment.reset();
    BarView.reset();
    ContainerViewController::viewDidUnload();
}

unsigned NewsViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

// --- Segments

void NewsViewController::setSelectedSegmentIndex(int index) {
    view();
    BarViewSegment->setSelectedSegmentIndex(index);
}

void NewsViewController::selectTab() {
    const int index = BarViewSegment->selectedSegmentIndex();
    selectedSegment = index;
    const bool tablet = core::Device::isTablet();
    WallTable->setHidden(index != 0);
    WallTableFeedback->setHidden(index != 1);
    WallTableComments->setHidden(index != 2);
    if (index == 0) {
        if (tablet) {
            setTitleView(nullptr);
            setTitleHeader(core::Strings::localized("NewsDock"));
        }
        WallTable->reloadData();
    } else if (index == 1) {
        if (tablet) {
            setTitleView(iPadBarView);
            iPadBarViewSegment->setSelectedSegmentIndexNoAction(0);
        }
        if (!feedbackLoading && feedbacks.empty()) {
            feedbackLoading = true;
            feedbackEndReached = false;
            setHeaderStatus(NewsList::Feedback, 3);
            sendFeedbackFirstPage();
        }
        source_->setNotificationsAsViewed();
        WallTableFeedback->reloadData();
    } else if (index == 2) {
        if (tablet) {
            setTitleView(iPadBarView);
            iPadBarViewSegment->setSelectedSegmentIndexNoAction(1);
        }
        if (!newsfeedsCommentsLoading && newsfeedsComments.empty()) {
            newsfeedsCommentsLoading = true;
            setHeaderStatus(NewsList::Comments, 3);
            newsfeedsCommentsendReached = false;
            sendCommentsFirstPage();
        }
        WallTableComments->reloadData();
    }
}

void NewsViewController::iPadSelectTab() {
    if (BarViewSegment->selectedSegmentIndex() == 0) return;
    BarViewSegment->setSelectedSegmentIndex(iPadBarViewSegment->selectedSegmentIndex() == 0 ? 1 : 2);
}

// --- Rotation

void NewsViewController::keepAnchor(ui::TableView& table, std::optional<ui::IndexPath>& row, double& fraction) {
    const double offset = table.contentOffset().y;
    std::optional<ui::IndexPath> best;
    ui::Rect bestFrame;
    for (const auto& ip : table.indexPathsForVisibleRows()) {
        const ui::Rect f = table.rectForRowAtIndexPath(ip);
        if (f.y() + f.height() <= offset) continue;
        if (!best || f.y() < bestFrame.y()) {
            best = ip;
            bestFrame = f;
        }
    }
    row = best;
    fraction = best && bestFrame.height() > 0 ? (offset - bestFrame.y()) / bestFrame.height() : 0;
}

void NewsViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ContainerViewController::willRotateToInterfaceOrientationDuration(o, duration);
    if (!isViewLoaded()) return;
    keepAnchor(*WallTable, currentRow, currentRowOffset);
    currentOrientation = news_rows::orientationNumber(o);
    WallTable->reloadData();
    keepAnchor(*WallTableComments, currentRowComments, currentRowOffsetComments);
    WallTableComments->reloadData();
    keepAnchor(*WallTableFeedback, currentRowFeedbacks, currentRowOffsetFeedbacks);
    WallTableFeedback->reloadData();
}

double NewsViewController::rowHeight(NewsList list, const ui::IndexPath& ip) {
    auto table = tableFor(list);
    if (!table || ip.section >= numberOfSectionsInTableView(*table)) return 0;
    return tableViewHeightForRowAtIndexPath(*table, ip);
}

double NewsViewController::rowTop(NewsList list, const ui::IndexPath& ip) {
    double top = 0;
    if (list == NewsList::News) {
        if (ip.section >= 1) top += kInfoRowHeight;
        const std::size_t before = ip.section == 1 ? static_cast<std::size_t>(ip.row) : ip.section >= 2 ? newsfeeds.size() : 0;
        for (std::size_t i = 0; i < before && i < newsfeeds.size(); ++i)
            if (newsfeeds[i]->post_object) top += newsRowHeight(*newsfeeds[i]->post_object, currentOrientation);
        return top;
    }
    const std::size_t count = list == NewsList::Comments ? newsfeedsComments.size() : feedbacksFiltered.size();
    const std::size_t before = ip.section == 1 ? count : static_cast<std::size_t>(ip.row);
    for (std::size_t i = 0; i < before && i < count; ++i)
        top += list == NewsList::Comments ? commentsRowHeight(i) : feedbackRowHeight(i);
    return top;
}

void NewsViewController::restoreAnchor(NewsList list, std::optional<ui::IndexPath>& row, double& fraction) {
    if (!row) return;
    auto table = tableFor(list);
    const double y = rowTop(list, *row) + fraction * rowHeight(list, *row);
    table->setContentOffset({0, y});
    table->removeAllAnimations();
    row.reset();
    fraction = 0;
}

void NewsViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    const bool tablet = core::Device::isTablet();
    const bool landscape = core::isLandscape(o);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    ui::View::animateWithDurationAnimations(duration, [&] {
        if (tablet) {
            const double h = view()->bounds().height();
            for (NewsList list : {NewsList::News, NewsList::Feedback, NewsList::Comments})
                tableFor(list)->setFrame({0, 40, 480, h - 40});
            iPadBarViewSegment->setFrame({0, 7, 466, 30});
        } else if (landscape) {
            BarView->setFrame({0, 0, screen.height(), 32});
            BarViewSegment->setFrame({4, 3, screen.height() - 6, 26});
        } else {
            BarView->setFrame({0, 0, 320, 44});
            BarViewSegment->setFrame({7, 7, 306, 30});
        }
    });
    restoreAnchor(NewsList::News, currentRow, currentRowOffset);
    restoreAnchor(NewsList::Comments, currentRowComments, currentRowOffsetComments);
    restoreAnchor(NewsList::Feedback, currentRowFeedbacks, currentRowOffsetFeedbacks);
}

// --- Posting

void NewsViewController::showComposer(const ui::ImagePickerMediaInfo* picked) {
    auto member = APIStorage::sharedStorage()->getUser(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    if (!member || !composerFactory()) return;
    auto composer = composerFactory()(member, std::static_pointer_cast<NewsViewController>(shared_from_this()), picked);
    if (!composer) return;
    auto nav = BufferedNavigationController::create();
    nav->setViewControllers({composer});
    if (core::Device::isTablet()) {
        const ui::Rect b = writeNewPostButton->frame();
        const ui::Rect inTable = InfoViewCell->contentView()->convertRectToView(b, WallTable.get());
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInViewWithDir(
            nav, {480, 480}, {inTable.x() + inTable.width() - 160, inTable.y(), 10, inTable.height()}, WallTable, 12);
        return;
    }
    if (auto own = navigationController()) own->presentModalViewControllerAnimated(nav, true);
}

void NewsViewController::newMessageButtonPressed() { showComposer(nullptr); }

void NewsViewController::newMessagePhotoButtonPressed() {
    auto me = std::static_pointer_cast<NewsViewController>(shared_from_this());
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera)) {
        auto sheet = std::make_shared<ui::ActionSheet>("", std::weak_ptr<ui::ActionSheetDelegate>(), "", "",
                                                       std::vector<std::string>{});
        sheet->setTag(kPhotoSheetTag);
        actionSheetWillDismissWithButtonIndex(*sheet, 1);
        return;
    }
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(me), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("FromCameraV"), core::Strings::localized("FromLibrary")});
    sheet->setTag(kPhotoSheetTag);
    if (core::Device::isTablet()) {
        sheet->showFromRectInViewAnimated(writeNewPhotoButtonView->convertRectToView(writeNewPhotoButtonView->bounds(), WallTable.get()),
                                          WallTable, true);
    } else if (auto root = MainViewController::Instance(); root && root->tabBar()) {
        sheet->showFromTabBar(root->tabBar()->tabBar());
    } else {
        sheet->showInView(view());
    }
}

void NewsViewController::actionSheetWillDismissWithButtonIndex(ui::ActionSheet&, int index) {
    const auto source = imagePickerSourceForButton(index);
    if (!source) return;
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        std::static_pointer_cast<NewsViewController>(shared_from_this())));
    picker->setSourceType(*source);
    picker->setMediaTypes({ui::kMediaTypeImage, ui::kMediaTypeMovie});
    if (core::Device::isTablet()) {
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(
            picker, {320, 480}, writeNewPhotoButtonView->convertRectToView(writeNewPhotoButtonView->bounds(), WallTable.get()),
            WallTable);
        return;
    }
    if (auto nav = navigationController()) nav->presentModalViewControllerAnimated(picker, true);
}

void NewsViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                                            const ui::ImagePickerMediaInfo& info) {
    // The tablet shows the picker in a popover at the photo button, the phone over the screen.
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    else if (auto nav = navigationController()) nav->dismissModalViewControllerAnimated(false);
    viewWillAppear(false);
    showComposer(&info);
}

void NewsViewController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    // On the tablet the library is the root's popover, not a modal screen.
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    else if (auto nav = navigationController()) nav->dismissModalViewControllerAnimated(true);
    viewWillAppear(false);
}

void NewsViewController::postDidSended(const std::shared_ptr<TamorPost>& post) {
    core::NotificationCenter::defaultCenter().post(kWallPostPerformAddFromNews, post);
}

void NewsViewController::wallPostWillDismiss() { viewWillAppear(false); }

namespace {
const core::Seam newsComposerSeam{"NewsViewController.Composer", [] { return NewsViewController::hasComposerFactory(); }};
}  // namespace
