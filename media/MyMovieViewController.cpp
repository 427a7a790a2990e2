#include "media/MyMovieViewController.h"

#include <algorithm>

#include "platform/core/DispatchQueue.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/Screen.h"

namespace {

std::string lowerExtension(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool isFileLocation(const std::string& url) { return url.rfind("file://", 0) == 0 || url.find("://") == std::string::npos; }

}  // namespace

std::shared_ptr<MyMovieViewController> MyMovieViewController::init() {
    std::shared_ptr<MyMovieViewController> screen(new MyMovieViewController());
    std::weak_ptr<MyMovieViewController> weak = screen;
    // Coming back to the front: the player's settings again, as the platform may have reset them.
    core::NotificationCenter::defaultCenter().addObserver(
        screen.get(), ui::kApplicationDidBecomeActiveNotification, [weak](const core::Notification&) {
            if (auto s = weak.lock()) s->applyUserSettingsToMoviePlayer();
        });
    return screen;
}

MyMovieViewController::~MyMovieViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (moviePlayerController_) moviePlayerController_->view()->removeFromSuperview();
}

std::shared_ptr<MyMovieViewController> MyMovieViewController::presentMovie(
    const std::string& url, const ui::ViewControllerPtr& opener, std::weak_ptr<MyMovieViewControllerDelegate> delegate) {
    if (!opener || url.empty()) return nullptr;
    auto screen = init();
    screen->setDelegateMain(std::move(delegate));
    if (!opener->presentViewControllerAnimatedCompletion(screen, false)) return nullptr;
    if (isFileLocation(url)) screen->playMovieFile(url);
    else screen->playMovieStream(url);
    return screen;
}

media::MovieSourceType MyMovieViewController::sourceTypeForStream(const std::string& url) {
    return lowerExtension(url) == "m3u8" ? media::MovieSourceType::Streaming : media::MovieSourceType::Unknown;
}

void MyMovieViewController::playMovieFile(const std::string& url) {
    createAndPlayMovieForURLSourceType(url, media::MovieSourceType::File);
}

void MyMovieViewController::playMovieStream(const std::string& url) {
    createAndPlayMovieForURLSourceType(url, sourceTypeForStream(url));
}

void MyMovieViewController::createAndPlayMovieForURLSourceType(const std::string& url, media::MovieSourceType type) {
    createAndConfigurePlayerWithURLSourceType(url, type);
    if (moviePlayerController_) moviePlayerController_->play();
}

void MyMovieViewController::createAndConfigurePlayerWithURLSourceType(const std::string& url,
                                                                      media::MovieSourceType type) {
    if (moviePlayerController_) deletePlayerAndNotificationObservers();
    removeMovieViewFromViewHierarchy();
    auto player = media::MoviePlayer::initWithContentURL(url);
    if (!player) return;
    moviePlayerController_ = player;
    view()->addSubview(player->view());
    player->prepareToPlay();
    installMovieNotificationObservers();
    player->setContentURL(url);
    player->setMovieSourceType(type);
    applyUserSettingsToMoviePlayer();
    player->view()->setFrame(view()->bounds());
    player->view()->setBackgroundColor(gfx::Color::black());
    player->view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
}

void MyMovieViewController::applyUserSettingsToMoviePlayer() {
    auto& p = moviePlayerController_;
    if (!p) return;
    p->setScalingMode(media::MovieScalingMode::AspectFit);
    p->setControlStyle(media::MovieControlStyle::Fullscreen);
    p->backgroundView()->setBackgroundColor(gfx::Color::black());
    p->setRepeatMode(media::MovieRepeatMode::None);
    p->setUseApplicationAudioSession(false);
    p->setAllowsAirPlay(true);
}

void MyMovieViewController::installMovieNotificationObservers() {
    if (!moviePlayerController_) return;
    std::weak_ptr<MyMovieViewController> weak = std::static_pointer_cast<MyMovieViewController>(self());
    core::NotificationCenter::defaultCenter().addObserver(
        this, media::kMoviePlayerPlaybackDidFinishNotification,
        [weak](const core::Notification& n) {
            if (auto s = weak.lock()) s->moviePlayBackDidFinish(n);
        },
        moviePlayerController_.get());
}

void MyMovieViewController::removeMovieNotificationHandlers() {
    core::NotificationCenter::defaultCenter().removeObserver(this, media::kMoviePlayerPlaybackDidFinishNotification);
}

void MyMovieViewController::deletePlayerAndNotificationObservers() { removeMovieNotificationHandlers(); }

void MyMovieViewController::removeMovieViewFromViewHierarchy() {
    if (moviePlayerController_) moviePlayerController_->view()->removeFromSuperview();
}

void MyMovieViewController::moviePlayBackDidFinish(const core::Notification& n) {
    const int reason = core::jsonInt(n.userInfo, media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey);
    if (reason == static_cast<int>(media::MovieFinishReason::PlaybackError)) {
        std::string description;
        if (const auto* error = core::jsonObjectIf(n.userInfo, "error")) description = core::jsonString(*error, "description");
        std::weak_ptr<MyMovieViewController> weak = std::static_pointer_cast<MyMovieViewController>(self());
        core::DispatchQueue::main().async([weak, description] {
            if (auto s = weak.lock()) s->displayError(description);
        });
    } else if (reason != static_cast<int>(media::MovieFinishReason::PlaybackEnded) &&
               reason != static_cast<int>(media::MovieFinishReason::UserExited)) {
        return;
    }
    removeMovieViewFromViewHierarchy();
    closeController();
}

void MyMovieViewController::closeController() {
    if (closing_) return;
    closing_ = true;
    auto me = self();  // the dismissal drops the presenter's reference
    auto holder = parentViewController() ? parentViewController() : presentingViewController();
    if (holder) holder->dismissViewControllerAnimatedCompletion(false);
    ui::ApplicationState::setStatusBarStyle(ui::StatusBarStyle::BlackOpaque);
    if (auto d = delegateMain()) d->controllerWillClose();
}

void MyMovieViewController::displayError(const std::string& description) {
    if (description.empty()) return;
    core::logInfo("movie player: " + description);
    auto alert = std::make_shared<ui::AlertView>("", description, std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
}

void MyMovieViewController::loadView() {
    ui::NavigationController::loadView();
    view()->setFrame(ui::Screen::mainScreen().bounds());
    view()->setBackgroundColor(gfx::Color::black());
    view()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setNavigationBarHidden(true);
}

void MyMovieViewController::viewWillAppear(bool animated) {
    navigationItem()->setHidesBackButton(true);
    if (auto holder = navigationController(); holder && holder.get() != this) holder->setNavigationBarHiddenAnimated(true, true);
    ui::NavigationController::viewWillAppear(animated);
    applyUserSettingsToMoviePlayer();
    auto& app = ui::Application::sharedApplication();
    willAnimateRotationToInterfaceOrientationDuration(app.statusBarOrientation(), 0);
    view()->setFrame(ui::Screen::mainScreen().bounds());
    if (moviePlayerController_) moviePlayerController_->view()->setFrame(view()->bounds());
}

void MyMovieViewController::viewWillDisappear(bool animated) {
    if (moviePlayerController_) {
        moviePlayerController_->setControlStyle(media::MovieControlStyle::None);
        moviePlayerController_->stop();
    }
    removeMovieViewFromViewHierarchy();
    removeMovieNotificationHandlers();
    ui::Application::sharedApplication().setStatusBarHidden(false);
    if (auto holder = navigationController(); holder && holder.get() != this) holder->setNavigationBarHiddenAnimated(false, false);
    ui::NavigationController::viewWillDisappear(animated);
}

void MyMovieViewController::viewDidDisappear(bool animated) {
    ui::NavigationController::viewDidDisappear(animated);
    ui::ApplicationState::setStatusBarStyle(ui::StatusBarStyle::BlackOpaque);
}

void MyMovieViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    auto& app = ui::Application::sharedApplication();
    isOverlayShowing_ = !app.isStatusBarHidden();
    if (!isOverlayShowing_) app.setStatusBarHidden(false);
    ui::NavigationController::willRotateToInterfaceOrientationDuration(o, duration);
}

void MyMovieViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation, double) {
    if (!isOverlayShowing_) ui::Application::sharedApplication().setStatusBarHidden(true);
}

unsigned MyMovieViewController::supportedInterfaceOrientations() {
    return core::Device::isTablet() ? ui::InterfaceOrientationMaskAll : ui::InterfaceOrientationMaskAllButUpsideDown;
}
