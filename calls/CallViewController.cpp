#include "calls/CallViewController.h"

#include <cmath>

#include "SDK/model/TamorUser.h"
#include "calls/CallMusic.h"
#include "calls/CallNotifications.h"
#include "calls/CameraPreviewView.h"
#include "calls/VideoRender.h"
#include "calls/VoipController.h"
#include "platform/core/Device.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "views/TamorImageLoader.h"

using namespace callstatus;

namespace {

constexpr double kRingInterval = 2.2;  // the ring sound's length with its pause
const gfx::Color kBackground = gfx::Color::rgb255(24, 26, 30);
const gfx::Color kRed = gfx::Color::rgb255(200, 48, 42);
const gfx::Color kRedPressed = gfx::Color::rgb255(150, 30, 26);
const gfx::Color kGreen = gfx::Color::rgb255(52, 168, 70);
const gfx::Color kGreenPressed = gfx::Color::rgb255(34, 120, 48);
const gfx::Color kBar = gfx::Color::rgb255(40, 42, 48);
const gfx::Color kToggle = gfx::Color::rgb255(70, 74, 84);
const gfx::Color kToggleOn = gfx::Color::rgb255(120, 150, 200);

bool oldSystemLayout() { return core::Device::profile()->platformVersion.find("4.") != std::string::npos; }

// A stretchable resource image, or a plain colour on the view where the artwork is missing.
void setBackground(ui::Button& button, const char* normal, const char* pressed, gfx::Color fallback,
                   double leftCap, double topCap) {
    auto image = gfx::Image::named(normal);
    if (image.isNull()) {
        button.setBackgroundColor(fallback);
        return;
    }
    button.setBackgroundImageForState(image.stretchable(leftCap, topCap), ui::ControlStateNormal);
    if (pressed) {
        auto down = gfx::Image::named(pressed);
        if (!down.isNull()) button.setBackgroundImageForState(down.stretchable(leftCap, topCap), ui::ControlStateHighlighted);
    }
}

void setBarImage(ui::ImageView& view) {
    auto image = gfx::Image::named("bottombarbkgnd");
    if (image.isNull()) view.setBackgroundColor(kBar);
    else view.setImage(image.stretchable(39, 48));
}

void setToggleImage(ui::Button& button, const char* normal, const char* pressed, bool on) {
    auto image = gfx::Image::named(on ? pressed : normal);
    if (image.isNull()) {
        button.setBackgroundColor(on ? kToggleOn : kToggle);
        return;
    }
    // Drawn for the phone's switch; the tablet's wider switch stretches the middle only, so the
    // rounded ends keep their shape.
    const gfx::Size size = image.size();
    button.setBackgroundImageForState(image.stretchable(std::floor(size.width / 2), std::floor(size.height / 2)),
                                      ui::ControlStateNormal);
}

std::shared_ptr<ui::Button> makeButton(const gfx::Rect& frame) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
    b->setTitleColorForState(gfx::Color::gray(0.6), ui::ControlStateDisabled);
    return b;
}

std::string text(const TamorValue& v) { return v.isString() ? v.toString() : std::string(); }

}  // namespace

std::shared_ptr<CallViewController> CallViewController::create(std::shared_ptr<VoipController> engine) {
    std::shared_ptr<CallViewController> screen(new CallViewController(engine ? std::move(engine) : VoipController::sharedController()));
    screen->observe();
    return screen;
}

CallViewController::CallViewController(std::shared_ptr<VoipController> engine) : engine_(std::move(engine)) {
    setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
}

CallViewController::~CallViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (ring_) ring_->invalidate();
    if (videoRender_) videoRender_->stopRender();
}

void CallViewController::observe() {
    auto& center = core::NotificationCenter::defaultCenter();
    std::weak_ptr<CallViewController> weak = std::static_pointer_cast<CallViewController>(shared_from_this());
    auto on = [&](const char* name, void (CallViewController::*handler)()) {
        center.addObserver(this, name, [weak, handler](const core::Notification&) {
            if (auto s = weak.lock()) ((*s).*handler)();
        });
    };
    on(callnotes::kCallDidAccepted, &CallViewController::callDidConnect);
    on(callnotes::kCallDidInited, &CallViewController::callDidConnect);
    on(callnotes::kVideoCaptureDidStarted, &CallViewController::videoCaptureDidStarted);
    on(callnotes::kVideoCaptureDidStoped, &CallViewController::videoCaptureDidStoped);
    on(ui::kApplicationDidChangeStatusBarFrameNotification, &CallViewController::updateInterfaceForStatus);
    on(kApplicationWillResignActiveNotification, &CallViewController::willResignActive);
    on(kApplicationDidBecomeActiveNotification, &CallViewController::didBecomeActive);
    // The engine may post the end from anywhere; the close always runs later on the main thread.
    center.addObserver(this, callnotes::kCallDidDeclined, [weak](const core::Notification&) {
        core::DispatchQueue::main().async([weak] {
            if (auto s = weak.lock()) s->closeController();
        });
    });
}

unsigned CallViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskPortrait; }

void CallViewController::buildViews() {
    const bool tablet = core::Device::isTablet();
    const double width = tablet ? 768 : 320;
    auto root = view();
    root->setBackgroundColor(kBackground);

    nameView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, width, 118});
    nameLabel_ = std::make_shared<ui::Label>(gfx::Rect{10, 30, width - 20, 32});
    nameLabel_->setFont(gfx::Font("Helvetica-Bold", 24));
    nameLabel_->setTextColor(gfx::Color::white());
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    statusLabel_ = std::make_shared<ui::Label>(gfx::Rect{10, 68, width - 20, 24});
    statusLabel_->setFont(gfx::Font("Helvetica", 17));
    statusLabel_->setTextColor(gfx::Color::gray(0.8));
    statusLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameView_->addSubview(nameLabel_);
    nameView_->addSubview(statusLabel_);

    const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    avatarImage_ = std::make_shared<ui::ImageView>(gfx::Rect{width / 2 - 60, 150, 120, 120});

    // The in-call buttons take the name's place once connected.
    buttonsView_ = std::make_shared<ui::View>(gfx::Rect{0, 24, width, 70});
    const double step = width / 4;
    leftButton_ = makeButton({0 + 2, 0, step - 4, 70});
    middleButton_ = makeButton({step + 2, 0, step - 4, 70});
    middleButton2_ = makeButton({2 * step + 2, 0, step - 4, 70});
    rightButton_ = makeButton({3 * step + 2, 0, step - 4, 70});
    for (auto& [button, key] : {std::pair{leftButton_, "CallMute"}, std::pair{middleButton_, "CallSpeaker"},
                                std::pair{middleButton2_, "CallCamera"}, std::pair{rightButton_, "CallSwitchCamera"}}) {
        button->setTitleForState(core::Strings::localized(key), ui::ControlStateNormal);
        button->titleLabel().setFont(gfx::Font("Helvetica-Bold", 13));
        buttonsView_->addSubview(button);
    }

    previewView_ = std::make_shared<ui::View>(gfx::Rect{0, 118, 72, 86});
    previewView_->setBackgroundColor(gfx::Color::black());
    previewView_->setHidden(true);

    bottomImage_ = std::make_shared<ui::ImageView>(gfx::Rect{0, screenHeight - 96, width, 96});
    bottomImage2View_ = std::make_shared<ui::View>(gfx::Rect{tablet ? 404.0 : 170.0, screenHeight - 96, tablet ? 364.0 : 150.0, 96});
    bottomImage2_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, tablet ? 364.0 : 150.0, 96});
    answerButton_ = makeButton({2, 26, tablet ? 340.0 : 126.0, 47});
    bottomImage2View_->addSubview(bottomImage2_);
    bottomImage2View_->addSubview(answerButton_);
    declineButtonImage_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, width, 96});
    declineButtonImage_->setHidden(true);
    declineButton_ = makeButton({22, screenHeight - 70, 276, 47});

    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{nameView_, avatarImage_, buttonsView_, previewView_,
                                                                   bottomImage_, bottomImage2View_, declineButton_})
        root->addSubview(v);

    auto weakAction = [this](std::shared_ptr<ui::Button>& b, void (CallViewController::*action)()) {
        std::weak_ptr<CallViewController> weak = std::static_pointer_cast<CallViewController>(shared_from_this());
        b->addTargetActionForControlEvents(
            [weak, action](ui::Control&, ui::ControlEvents) {
                if (auto s = weak.lock()) ((*s).*action)();
            },
            ui::ControlEventTouchUpInside);
    };
    weakAction(declineButton_, &CallViewController::declineButtonPressed);
    weakAction(answerButton_, &CallViewController::answerButtonPressed);
    weakAction(leftButton_, &CallViewController::leftButtonPressed);
    weakAction(middleButton_, &CallViewController::middleButtonPressed);
    weakAction(middleButton2_, &CallViewController::rightButtonPressed);
    weakAction(rightButton_, &CallViewController::cameraSwitchButtonPressed);
}

void CallViewController::makeVideoRender() {
    const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    const gfx::Rect frame = core::Device::isTablet() ? gfx::Rect{0, 118, 768, 748} : gfx::Rect{0, 118, 320, screenHeight - 256};
    videoRender_ = VideoRender::initWithFrame(frame);
    if (videoRender_) view()->insertSubviewBelowSubview(videoRender_, previewView_.get());
}

void CallViewController::viewDidLoad() {
    buildViews();
    if (!videoRender_ && !inBackground_) makeVideoRender();

    setBackground(*declineButton_, "bottombarred", "bottombarred_pressed", kRed, 14, 23);
    setBarImage(*bottomImage_);
    setBarImage(*bottomImage2_);
    setBackground(*answerButton_, "bottombargreen", "bottombargreen_pressed", kGreen, 14, 23);
    answerButton_->setTitleForState(core::Strings::localized("AcceptCall"), ui::ControlStateNormal);
    (void)kRedPressed;
    (void)kGreenPressed;

    if (ownerUser_) nameLabel_->setText(text(ownerUser_->first_name) + " " + text(ownerUser_->last_name));
    if (!oldSystemLayout()) {
        auto f = previewView_->frame();
        previewView_->setFrame({0, f.origin.y + 6, 72, 86});
    }

    if (ownerUser_) {
        std::string photo = text(ownerUser_->photo_big);
        if (photo.empty()) photo = text(ownerUser_->photo_medium_rec);
        auto loader = TamorImageLoader::Instance();
        auto cached = loader->getImageFromMemoryForImageViewAndFilterCancel(photo, avatarImage_, std::nullopt, true);
        if (!cached.isNull()) {
            avatarImage_->setImage(cached);
        } else {
            avatarImage_->setImage(gfx::Image::named("AvatarLoading"));
            if (!photo.empty()) loader->loadImageAndImageViewAndFilterCancel(photo, avatarImage_, std::nullopt, true);
        }
    }

    isCamera_ = true;
    const int cameras = media::Camera::deviceCount();
    if (cameras == 1) rightButton_->setEnabled(false);
    if (cameras == 0) {
        rightButton_->setEnabled(false);
        middleButton2_->setEnabled(false);
        isCamera_ = false;
    }
    updateInterfaceForStatus();
    updateButtonsImages();
}

void CallViewController::setStatus(int status) {
    status_ = status;
    updateInterfaceForStatus();
}

void CallViewController::updateInterfaceForStatus() {
    if (!isViewLoaded()) return;
    const bool tablet = core::Device::isTablet();
    double H = ui::Screen::mainScreen().applicationFrame().size.height;
    if (tablet) H = 1004;
    else if (H == 480) H = 460;
    else if (H == 568) H = 548;

    if (status_ & kInCall) {
        declineButton_->setTitleForState(core::Strings::localized("Hangup"), ui::ControlStateNormal);
        answerButton_->setHidden(true);
        bottomImage2View_->setHidden(true);
        declineButtonImage_->setHidden(false);
        declineButton_->setFrame({22, H - 70, tablet ? 724.0 : 276.0, 47});
        bottomImage_->setFrame({0, H - 96, tablet ? 768.0 : 320.0, 96});
        declineButton_->titleLabel().setFont(gfx::Font("Helvetica-Bold", 25));
    } else if (status_ & kIncoming) {
        declineButton_->setTitleForState(core::Strings::localized("CancelCall"), ui::ControlStateNormal);
        answerButton_->setHidden(false);
        bottomImage2View_->setHidden(false);
        declineButtonImage_->setHidden(true);
        declineButton_->setFrame({22, H - 70, tablet ? 360.0 : 126.0, 47});
        bottomImage_->setFrame({0, H - 96, tablet ? 404.0 : 170.0, 96});
        auto f = bottomImage2View_->frame();
        bottomImage2View_->setFrame({f.origin.x, H - 96, f.size.width, f.size.height});
        declineButton_->titleLabel().setFont(gfx::Font("Helvetica-Bold", 18));
        answerButton_->titleLabel().setFont(gfx::Font("Helvetica-Bold", 18));
    }

    auto waiting = [&](const char* key) {
        statusLabel_->setText(core::Strings::localized(key));
        buttonsView_->setAlpha(0);
        if (videoRender_) videoRender_->setAlpha(0);
        avatarImage_->setAlpha(1);
        nameView_->setAlpha(1);
    };
    if (status_ & kCalling) {
        waiting("Calling");
    } else if (status_ & kRinging) {
        waiting("IncomingCall");
        if (auto music = CallMusic::shared()) music->stopPlaying();
        if (!ring_) startRing();
    } else if (status_ & kIniting) {
        waiting("Initing");
    } else if (status_ & kConnected) {
        stopRing();
        buttonsView_->setAlpha(1);
        if (videoRender_) videoRender_->setAlpha(1);
        nameView_->setAlpha(0);
        avatarImage_->setAlpha(0);
        if (!inBackground_ && videoRender_) videoRender_->startRender();
        else needStartRender_ = true;
    }
}

void CallViewController::updateButtonsImages() {
    setToggleImage(*leftButton_, "bg_left", "bg_left_pressed", isMute_);
    setToggleImage(*middleButton_, "bg_middle1", "bg_middle1_pressed", isSpeaker_);
    setToggleImage(*middleButton2_, "bg_middle2", "bg_middle2_pressed", isCamera_);
    setToggleImage(*rightButton_, "bg_right", "bg_right_pressed", isRotated_);
}

void CallViewController::startRing() {
    media::SoundPlayer::shared().playResource("call.wav");
    ring_ = core::Timer::scheduled(kRingInterval, true, [] { media::SoundPlayer::shared().playResource("call.wav"); });
}

void CallViewController::stopRing() {
    if (ring_) ring_->invalidate();
    ring_.reset();
}

void CallViewController::callDidConnect() {
    if (closed_) return;
    ui::View::animateWithDurationAnimations(0.3, [this] { setStatus(kTalking); });
}

void CallViewController::videoCaptureDidStarted() {
    if (!isViewLoaded()) return;
    if (previewLayer_) previewLayer_->removeFromSuperview();
    previewLayer_ = std::make_shared<CameraPreviewView>(gfx::Rect{2, 2, 68, oldSystemLayout() ? 90.0 : 84.0}, engine_->captureSession());
    previewView_->addSubview(previewLayer_);
    previewView_->setHidden(false);
}

void CallViewController::videoCaptureDidStoped() {
    if (previewLayer_) previewLayer_->removeFromSuperview();
    previewLayer_.reset();
    if (previewView_) previewView_->setHidden(true);
}

void CallViewController::willResignActive() {
    inBackground_ = true;
    if (videoRender_ && videoRender_->isRenderStarted()) {
        videoRender_->stopRender();
        needStartRender_ = true;
    }
}

void CallViewController::didBecomeActive() {
    inBackground_ = false;
    if (needClose_) {
        closeController();
    } else if (needStartRender_ && isViewLoaded()) {
        if (!videoRender_) makeVideoRender();
        if (videoRender_) videoRender_->startRender();
        needStartRender_ = false;
    }
}

// --- actions ---

void CallViewController::declineButtonPressed() {
    engine_->hangupCall();
    closeController();
}

void CallViewController::answerButtonPressed() {
    engine_->acceptCall();
    setStatus(kAnswered);
}

void CallViewController::leftButtonPressed() {
    isMute_ = !isMute_;
    engine_->setMute(isMute_);
    updateButtonsImages();
}

void CallViewController::middleButtonPressed() {
    isSpeaker_ = !isSpeaker_;
    engine_->setSpeakerOn(isSpeaker_);
    updateButtonsImages();
}

void CallViewController::rightButtonPressed() {
    isCamera_ = !isCamera_;
    updateButtonsImages();
    engine_->setVideoEnabled(isCamera_);
}

void CallViewController::cameraSwitchButtonPressed() {
    isRotated_ = !isRotated_;
    updateButtonsImages();
    engine_->setBackCamera(isRotated_);
}

void CallViewController::closeController() {
    status_ = 0;
    if (inBackground_) {
        needClose_ = true;
        return;
    }
    needClose_ = false;
    if (videoRender_) videoRender_->stopRender();
    if (closed_) return;
    auto keep = std::static_pointer_cast<CallViewController>(shared_from_this());
    if (auto parent = parentViewController()) parent->dismissViewControllerAnimatedCompletion(true);
    else if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimatedCompletion(true);
    if (delegate_) delegate_->callViewWillDismiss();
    closed_ = true;
    stopRing();
}
