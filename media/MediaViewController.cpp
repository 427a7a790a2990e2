#include "media/MediaViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "shell/AudioScreens.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"
#include "views/ImagePickerSource.h"
#include "views/LoadingView.h"
#include "views/ResourceImage.h"

namespace {
constexpr const char* kMediaInitialized = "mediaInitialized";
}  // namespace

std::shared_ptr<MediaViewController> MediaViewController::init() {
    std::shared_ptr<MediaViewController> tab(new MediaViewController());
    tab->setTabBarItem(std::make_shared<ui::TabBarItem>(core::Strings::localized("Media Caption"),
                                                        gfx::Image::named("DockMedia"), 3));
    tab->navBar()->setTag(6);
    std::weak_ptr<MediaViewController> weak = tab;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(tab.get(), kMediaInitialized, [weak](const core::Notification&) {
        if (auto s = weak.lock()) s->mediaInitialized();
    });
    center.addObserver(tab.get(), kVideoDidUploaded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->videoDidUploaded(n);
    });
    center.addObserver(tab.get(), kPhotoMessageUploadingProgressChanged, [weak](const core::Notification& n) {
        if (auto s = weak.lock(); s && s->uploading)
            LoadingView::sharedLoadingView()->setProgress(core::jsonToDouble(n.value));
    });
    const TamorValue me(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    if (auto screens = AudioScreens::shared()) tab->view1 = screens->audioListScreen(me, TamorValue(), false);
    tab->view2 = VideoView::init();
    tab->view3 = PhotosAlbumsViewController::initWithUid(me);
    tab->addChildViewController(tab->view3);
    if (core::Device::isTablet()) tab->view2->ownerViewController = tab;
    tab->view2->setOwnerIdAndAlbumId(me, nullptr);
    return tab;
}

MediaViewController::~MediaViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& child : {view1, std::static_pointer_cast<ui::ViewController>(view2),
                              std::static_pointer_cast<ui::ViewController>(view3)})
        if (child && child->isViewLoaded()) child->view()->removeFromSuperview();
    navItem()->setRightBarButtonItem(nullptr);
}

void MediaViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(gfx::Color::white());
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setView(root);
    BarView = std::make_shared<ui::View>(ui::Rect{50, 0, 220, 44});
    BarView->setBackgroundColor(gfx::Color::clear());
    BarViewSegment = UISegmentedControlMy::create({7, 7, 206, 30});
    // Should the bar ever give the title less room, the segments narrow rather than run under
    // the right item.
    BarViewSegment->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    BarView->addSubview(BarViewSegment);
    playerButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, kRightItemWidth, 30});
    albumsPlusView = std::make_shared<ui::View>(ui::Rect{0, 0, kRightItemWidth, 30});
    playerButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playerButton->setFrame({0, 0, kRightItemWidth, 30});
    playerButton->setImageForState(gfx::Image::named("button_play").scaledToSize({22, 22}, 2), ui::ControlStateNormal);
    playerButtonView->addSubview(playerButton);
    plusButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    plusButton->setFrame({0, 0, kRightItemWidth, 30});
    plusButton->setTitleForState("+", ui::ControlStateNormal);
    plusButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
    // Both sit in the title bar on its button picture.
    if (gfx::Image background = resource_image::named("Header_Button"); !background.isNull()) {
        for (ui::Button* b : {playerButton.get(), plusButton.get()})
            b->setBackgroundImageForState(background.stretchable(8, 15), ui::ControlStateNormal);
    }
    std::weak_ptr<MediaViewController> weak = std::static_pointer_cast<MediaViewController>(self());
    playerButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->playerButtonClicked();
        },
        ui::ControlEventTouchUpInside);
    plusButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->plusButtonPressed();
        },
        ui::ControlEventTouchUpInside);
}

void MediaViewController::viewDidLoad() {
    ContainerViewController::viewDidLoad();
    plusButton->setExclusiveTouch(true);
    playerButton->setExclusiveTouch(true);
    BarViewSegment->setExclusiveTouch(true);
    // The segments are the title bar's title: nothing else is laid over them.
    navItem()->setTitleView(BarView);
    std::weak_ptr<MediaViewController> weak = std::static_pointer_cast<MediaViewController>(self());
    BarViewSegment->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->selectTab();
        },
        ui::ControlEventValueChanged);
    BarViewSegment->setSegmentCount(3);
    BarViewSegment->setTitleForIndex(core::Strings::localized("AudioTitle"), 0);
    BarViewSegment->setTitleForIndex(core::Strings::localized("VideoTitle"), 1);
    BarViewSegment->setTitleForIndex(core::Strings::localized("PhotoTitle"), 2);
    BarViewSegment->setSelectedSegmentIndex(0);
    prevTabNum = 0;
}

ui::Rect MediaViewController::childFrame() {
    const auto b = view()->bounds();
    if (core::Device::isTablet()) return {0, 40, b.width(), b.height() - 40};
    return {0, 0, b.width(), b.height()};
}

void MediaViewController::embed(const ui::ViewControllerPtr& child) {
    if (!child) return;
    view()->addSubview(child->view());
    child->view()->setFrame(childFrame());
}

void MediaViewController::setRightItem(const std::shared_ptr<ui::View>& v, bool animated) {
    auto item = v ? std::make_shared<ui::BarButtonItem>(v) : nullptr;
    if (core::Device::isTablet()) setRightBarButtonItemAnimated(item, false);
    else navItem()->setRightBarButtonItemAnimated(item, animated);
}

void MediaViewController::closeSearch() {
    if (view2 && view2->searchBar && view2->searching()) view2->searchBarCancelButtonClicked(*view2->searchBar);
}

void MediaViewController::selectTab() {
    if (!isViewLoaded()) return;
    closeSearch();
    for (const auto& child : {view1, std::static_pointer_cast<ui::ViewController>(view2),
                              std::static_pointer_cast<ui::ViewController>(view3)}) {
        if (!child) continue;
        // Loaded first: a list shown for the first time would otherwise build its own header bar
        // after this and show it under the tab's.
        child->view()->removeFromSuperview();
        if (auto screen = std::dynamic_pointer_cast<CContainerViewController>(child); screen && screen->headerBar())
            screen->headerBar()->setHidden(true);
    }
    const bool tablet = core::Device::isTablet();
    const int index = BarViewSegment->selectedSegmentIndex();
    switch (index) {
    case 0: {
        embed(view1);
        if (view1) view1->viewWillAppear(false);
        auto player = ShellNeighbours::player();
        setRightItem(player && player->hasList() ? playerButtonView : nullptr, true);
        if (tablet) setTitleHeader(core::Strings::localized("AudioTitle"));
        break;
    }
    case 1:
        setRightItem(plusButton, prevTabNum != 2);
        embed(view2);
        if (tablet) setTitleHeader(core::Strings::localized("VideoTitle"));
        if (view2->table) view2->table->reloadData();
        break;
    case 2:
        view3->view();  // its plus button is made with its view
        if (view3->plusButton) {
            albumsPlusView->addSubview(view3->plusButton);
            view3->plusButton->setFrame(albumsPlusView->bounds());
            view3->plusButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        }
        setRightItem(view3->plusButton ? albumsPlusView : nullptr, prevTabNum != 1);
        embed(view3);
        if (!tablet) view3->viewWillAppear(false);
        if (tablet) setTitleHeader(core::Strings::localized("Photo albums"));
        break;
    default:
        break;
    }
    if (tablet && headerBar()) view()->bringSubviewToFront(headerBar().get());
    prevTabNum = index;
}

void MediaViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (view3) view3->willRotateToInterfaceOrientationDuration(o, duration);
    if (!BarView) return;
    const bool phoneLandscape = !core::Device::isTablet() && core::isLandscape(o);
    const double screenHeight = ui::Screen::mainScreen().bounds().height();
    auto keepHeight = [](const std::shared_ptr<ui::View>& v, double h) {
        if (v) v->setFrame({v->frame().x(), v->frame().y(), v->frame().width(), h});
    };
    if (phoneLandscape) {
        BarView->setFrame({50, 0, screenHeight - 100, 32});
        BarViewSegment->setFrame({4, 3, screenHeight - 108, 26});
        keepHeight(playerButtonView, 26);
        keepHeight(plusButton, 26);
        keepHeight(albumsPlusView, 26);
    } else {
        BarView->setFrame({50, 0, 220, 44});
        BarViewSegment->setFrame({7, 7, 206, 30});
        keepHeight(playerButtonView, 30);
        keepHeight(plusButton, 30);
        keepHeight(albumsPlusView, 30);
    }
    if (!core::Device::isTablet())
        for (const auto& child : {view1, std::static_pointer_cast<ui::ViewController>(view2),
                                  std::static_pointer_cast<ui::ViewController>(view3)})
            if (child && child->isViewLoaded()) child->view()->setFrame(childFrame());
}

void MediaViewController::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    for (const auto& child : {view1, std::static_pointer_cast<ui::ViewController>(view2),
                              std::static_pointer_cast<ui::ViewController>(view3)})
        if (child && child->isViewLoaded() && child->view()->superview()) child->viewWillAppear(animated);
}

void MediaViewController::mediaInitialized() {
    if (auto item = tabBarItem()) item->setImage(gfx::Image::named("DockMediaPlay"));
    if (isViewLoaded() && BarViewSegment->selectedSegmentIndex() == 0) setRightItem(playerButtonView, true);
}

void MediaViewController::playerButtonClicked() {
    auto player = ShellNeighbours::player();
    auto screen = player ? player->playerScreen() : nullptr;
    if (!screen) return;
    auto root = MainViewController::Instance();
    if (root && root->topViewController()) {
        auto back = std::make_shared<ui::BarButtonItem>(core::Strings::localized("BackNormal"),
                                                        ui::BarButtonItemStyle::Bordered, nullptr);
        root->topViewController()->navigationItem()->setBackBarButtonItem(back);
    }
    iPadMainViewController::pushViewControllerFromController(screen, self());
    if (!core::Device::isTablet() && root) root->pushViewControllerAnimated(screen, true);
}

void MediaViewController::deleteRow() {
    if (view3) view3->deleteRow();
}

// --- Video upload

void MediaViewController::plusButtonPressed() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<MediaViewController>(self()), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("FromCameraTake"), core::Strings::localized("FromLibrary")});
    if (core::Device::isTablet()) sheet->showFromRectInViewAnimated(plusButton->frame(), view(), true);
    else sheet->showInView(view());
}

void MediaViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) {
    const auto source = imagePickerSourceForButton(index);
    if (!source) return;
    picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(*source);
    picker->setMediaTypes({ui::kMediaTypeMovie});
    picker->setDelegate(std::static_pointer_cast<MediaViewController>(self()));
    if (core::Device::isTablet()) {
        // A pane has no navigation controller to present from: the picker opens in a popover
        // at the upload button, and closes with it.
        const ui::Rect at = plusButton->superview() ? plusButton->superview()->convertRectToView(plusButton->frame(), view().get())
                                                    : plusButton->frame();
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(picker, {320, 480}, at, view());
        return;
    }
    auto navigation = navigationController();
    if (navigation) navigation->presentViewControllerAnimatedCompletion(picker, true);
    else presentViewControllerAnimatedCompletion(picker, true);
}

void MediaViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& p,
                                                                            const ui::ImagePickerMediaInfo& info) {
    uploading = true;
    std::string path = info.mediaURL;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    MessagesController::sharedController()->uploadVideoToDialog(path, std::nullopt);
    LoadingView::sharedLoadingView()->show();
    imagePickerControllerDidCancel(p);
    uploading = true;
}

void MediaViewController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    uploading = false;
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    if (picker && picker->presentingViewController()) picker->presentingViewController()->dismissViewControllerAnimatedCompletion(true);
    picker.reset();
    if (isViewLoaded()) viewWillAppear(false);
}

void MediaViewController::videoDidUploaded(const core::Notification& n) {
    if (!uploading) return;
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(n.object ? "VideoUploaded" : "VideoUploadedError"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
    uploading = false;
    LoadingView::sharedLoadingView()->hide();
    // The new video belongs in the videos segment.
    if (n.object && view2 && !view2->loading) view2->loadPage(0);
}
