#pragma once
// The modal, portrait-only screen of one call. Its status (the CallStatus bits) chooses the
// layout: a call being placed, an incoming call ringing, an answered call being set up, a
// connected call. It shows the peer's name and photo, rings for an incoming call, carries the
// answer and hang-up buttons and the four in-call buttons (mute, loudspeaker, camera on/off,
// front/back camera), the own camera in a small preview and the peer's video in a VideoRender.
// It follows the call engine by its notifications and closes itself when the call ends.
// Main thread only.
#include <cstdint>
#include <memory>

#include "calls/CallViewControllerDelegate.h"
#include "platform/core/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "shell/ApplicationState.h"

class TamorUser;
class VideoRender;
class VoipController;
class CameraPreviewView;

namespace callstatus {
inline constexpr int kInCall = 0x01;      // one wide hang-up button
inline constexpr int kIncoming = 0x02;    // refuse and answer side by side
inline constexpr int kCalling = 0x04;     // "Calling"
inline constexpr int kRinging = 0x08;     // "IncomingCall" and the ring
inline constexpr int kIniting = 0x10;     // "Initing"
inline constexpr int kConnected = 0x20;   // in-call buttons and the peer's video
inline constexpr int kOutgoing = kInCall | kCalling;          // 5
inline constexpr int kIncomingRinging = kIncoming | kRinging;  // 10
inline constexpr int kAnswered = kInCall | kIniting;          // 17
inline constexpr int kTalking = kInCall | kConnected;         // 33
}  // namespace callstatus

class CallViewController : public ui::ViewController {
public:
    // engine: the call engine the buttons drive (the process's one when null).
    static std::shared_ptr<CallViewController> create(std::shared_ptr<VoipController> engine = nullptr);
    ~CallViewController() override;

    int status() const { return status_; }
    void setStatus(int status);
    const std::shared_ptr<TamorUser>& ownerUser() const { return ownerUser_; }
    void setOwnerUser(std::shared_ptr<TamorUser> user) { ownerUser_ = std::move(user); }
    // Not kept alive; must outlive the screen or clear itself.
    void setDelegate(CallViewControllerDelegate* delegate) { delegate_ = delegate; }
    // A delegate the screen keeps alive itself.
    void setOwnedDelegate(std::shared_ptr<CallViewControllerDelegate> delegate) {
        ownedDelegate_ = std::move(delegate);
        delegate_ = ownedDelegate_.get();
    }

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() override;

    // Actions.
    void declineButtonPressed();
    void answerButtonPressed();
    void leftButtonPressed();     // mute
    void middleButtonPressed();   // loudspeaker
    void rightButtonPressed();    // camera on/off (middleButton2's action)
    void cameraSwitchButtonPressed();  // front/back (rightButton's action)

    void closeController();
    void updateInterfaceForStatus();
    void updateButtonsImages();

    // The application's state changes.
    void willResignActive();
    void didBecomeActive();

    // For tests and the tour.
    bool closed() const { return closed_; }
    bool isMute() const { return isMute_; }
    bool isSpeaker() const { return isSpeaker_; }
    bool isCamera() const { return isCamera_; }
    bool isRotated() const { return isRotated_; }
    bool ringing() const { return ring_ != nullptr; }
    bool inBackground() const { return inBackground_; }
    bool needStartRender() const { return needStartRender_; }
    bool needClose() const { return needClose_; }
    const std::shared_ptr<VideoRender>& videoRender() const { return videoRender_; }
    ui::Button& declineButton() { return *declineButton_; }
    ui::Button& answerButton() { return *answerButton_; }
    ui::Button& leftButton() { return *leftButton_; }
    ui::Button& middleButton() { return *middleButton_; }
    ui::Button& middleButton2() { return *middleButton2_; }
    ui::Button& rightButton() { return *rightButton_; }
    ui::Label& statusLabel() { return *statusLabel_; }
    ui::Label& nameLabel() { return *nameLabel_; }
    ui::View& buttonsView() { return *buttonsView_; }
    ui::View& nameView() { return *nameView_; }
    ui::View& previewView() { return *previewView_; }
    ui::ImageView& bottomImage() { return *bottomImage_; }
    ui::ImageView& avatarImage() { return *avatarImage_; }

private:
    explicit CallViewController(std::shared_ptr<VoipController> engine);
    void observe();
    void buildViews();
    void makeVideoRender();
    void startRing();
    void stopRing();
    void callDidConnect();
    void videoCaptureDidStarted();
    void videoCaptureDidStoped();

    std::shared_ptr<VoipController> engine_;
    CallViewControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<CallViewControllerDelegate> ownedDelegate_;
    std::unique_ptr<core::Timer> ring_;  // the ring, played again and again while it runs
    std::shared_ptr<VideoRender> videoRender_;
    bool inBackground_ = false;
    std::shared_ptr<ui::View> previewView_;
    std::shared_ptr<ui::Button> declineButton_;
    std::shared_ptr<ui::ImageView> bottomImage_;
    std::shared_ptr<ui::ImageView> bottomImage2_;
    std::shared_ptr<ui::Button> answerButton_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<TamorUser> ownerUser_;
    std::shared_ptr<ui::ImageView> avatarImage_;
    bool isCamera_ = true;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Button> middleButton2_;
    bool needStartRender_ = false;
    bool needClose_ = false;
    int status_ = 0;
    std::shared_ptr<ui::View> bottomImage2View_;
    std::shared_ptr<ui::ImageView> declineButtonImage_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::View> buttonsView_;
    std::shared_ptr<ui::View> nameView_;
    bool isMute_ = false;
    std::shared_ptr<ui::Button> leftButton_;
    bool isSpeaker_ = false;
    std::shared_ptr<ui::Button> middleButton_;
    bool isRotated_ = false;
    std::shared_ptr<CameraPreviewView> previewLayer_;
    bool closed_ = false;
};
