#include "app/CallOnStart.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "audio/AudioPlayerController.h"
#include "calls/CallMusic.h"
#include "calls/CallNotifications.h"
#include "calls/CallPresenter.h"
#include "calls/CallViewController.h"
#include "calls/VideoRender.h"
#include "calls/VoipAudio.h"
#include "calls/VoipController.h"
#include "media/ImageViewer.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundDevice.h"
#include "platform/media/VoiceProcessingDevice.h"
#include "shell/AppDelegate.h"
#include "shell/CallAction.h"
#include "shell/UIWindowMy.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"

namespace app {
namespace {

// The photo viewer is pushed on the phone, not presented, yet an incoming call must not cover
// it either: the member is busy while it is the top screen.
class BusyOverPhotoViewer : public CallScreens {
public:
    explicit BusyOverPhotoViewer(std::shared_ptr<CallPresenter> presenter) : presenter_(std::move(presenter)) {}
    bool isBusy() override { return presenter_->isBusy() || ImageViewer::isTopOfPhoneRoot(); }
    void presentIncomingCall(const std::shared_ptr<TamorUser>& owner) override { presenter_->presentIncomingCall(owner); }

private:
    std::shared_ptr<CallPresenter> presenter_;
};

// The shared music player as a call sees it: stopped when the call rings or takes the sound.
class PlayerMusic : public CallMusic {
public:
    void stopPlaying() override {
        auto player = AudioPlayerController::sharedController();
        const bool playing = player->isPlaying();
        player->stopPlaying();
        if (playing) core::logInfo("music stopped for a call");
    }
};

std::shared_ptr<CallPresenter>& presenter() {
    static std::shared_ptr<CallPresenter> p;
    return p;
}

std::shared_ptr<VoipAudio>& callAudio() {
    static std::shared_ptr<VoipAudio> a;
    return a;
}

sim::Simulator*& simulator() {
    static sim::Simulator* s = nullptr;
    return s;
}

// The machine's sound device talks through the echo canceller: its speaker is heard by its
// microphone. Wave files have no room between them, so they are taken as they are.
std::shared_ptr<media::SoundDevice> soundDevice(const Options& options) {
    if (!options.callAudioIn.empty() || !options.callAudioOut.empty()) {
        std::string error;
        auto device = media::openFileSoundDevice(options.callAudioIn, options.callAudioOut, &error);
        if (!device) core::logError("call audio: " + error);
        return device;
    }
    return media::withVoiceProcessing(media::openDeviceSoundDevice());
}

}  // namespace

void installCallEngine(const Options& options, sim::Simulator* embedded) {
    simulator() = embedded;
    if (embedded) {
        // The built-in world's members pick up at once, whichever way the call is placed.
        embedded->control("voip", {{"auto_answer", true}});
        if (!options.mediaServer.empty()) {
            embedded->control("voip", {{"rtmp_url", options.mediaServer}});
        } else {
            std::string error;
            if (embedded->startCallRelay(error).empty()) core::logError("calls: " + error);
        }
    }
    if (!options.cameras.empty()) {
        std::vector<media::CameraSource> cameras;
        for (const auto& [format, input] : options.cameras) cameras.push_back({format, input, format + " " + input});
        media::Camera::setDevices(std::move(cameras));
    }
    auto engine = VoipController::sharedController();
    std::weak_ptr<VoipController> weak = engine;
    callAudio() = std::make_shared<VoipAudio>(soundDevice(options), [weak](const std::uint8_t* body, std::size_t size) {
        if (auto e = weak.lock()) e->queueBody(body, size);
    });
    engine->setAudio(callAudio());
    CallEngine::setShared(engine);
    installCallScreens();
}

void installCallScreens() {
    if (presenter()) return;
    CallMusic::setShared(std::make_shared<PlayerMusic>());
    presenter() = std::make_shared<CallPresenter>(VoipController::sharedController(), []() -> std::shared_ptr<ui::ViewController> {
        auto delegate = AppDelegate::Instance();
        if (!delegate || !delegate->window()) return nullptr;
        return std::dynamic_pointer_cast<ui::ViewController>(delegate->window()->rootViewController());
    });
    CallScreens::setShared(std::make_shared<BusyOverPhotoViewer>(presenter()));
    CallAction::install([](const std::shared_ptr<TamorUser>& user, const std::shared_ptr<ui::ViewController>& from,
                           std::function<void()> willDismiss) {
        return presenter()->placeCall(user, from, std::move(willDismiss));
    });
}

int peerPicturesReceived() {
    auto screen = presenter() ? presenter()->currentScreen() : nullptr;
    auto video = screen ? screen->videoRender() : nullptr;
    return video ? video->texturesCreated() : -1;
}

void callOnStart(std::int64_t uid, sim::Simulator* embedded, const Options& options) {
    if (!TamorAPIController::Instance()->isSignedIn()) {
        core::logError("--call: not signed in, no call placed");
        return;
    }
    if (embedded) embedded->control("voip", {{"auto_answer", true}});
    static const int owner = 0;
    auto& center = core::NotificationCenter::defaultCenter();
    for (const char* name : {callnotes::kCallDidAccepted, callnotes::kCallDidInited, callnotes::kCallDidDeclined}) {
        center.addObserver(&owner, name, [](const core::Notification& n) { core::logInfo("call state: " + n.name); });
    }
    if (options.callSeconds > 0) {
        const double seconds = options.callSeconds;
        center.addObserver(&owner, callnotes::kCallDidAccepted, [seconds](const core::Notification&) {
            core::DispatchQueue::main().after(seconds, [seconds] {
                auto engine = VoipController::sharedController();
                if (engine->callOver()) return;
                if (auto screen = presenter() ? presenter()->currentScreen() : nullptr) {
                    if (auto video = screen->videoRender())
                        core::logInfo("call video: " + std::to_string(video->picturesDrawn()) + " pictures drawn, " +
                                      std::to_string(video->texturesCreated()) + " of the peer's frames, newest " +
                                      std::to_string(video->frameWidth()) + "x" + std::to_string(video->frameHeight()) +
                                      " points");
                }
                if (auto audio = callAudio())
                    core::logInfo("call audio: " + std::to_string(audio->bodiesSent()) + " frames sent, " +
                                  std::to_string(audio->blocksDecoded()) + " received");
                core::logInfo("call: hanging up after " + std::to_string(static_cast<int>(seconds)) + " s");
                if (auto screen = presenter() ? presenter()->currentScreen() : nullptr) screen->declineButtonPressed();
                else engine->hangupCall();
            });
        });
    }
    auto user = APIStorage::sharedStorage()->getUser(uid);
    if (!user) {
        user = std::make_shared<TamorUser>();
        user->uid = TamorValue(uid);
    }
    // With a window the call screen shows the call; without one the engine places it alone.
    if (!presenter() || !presenter()->placeCall(user, nullptr, nullptr)) VoipController::sharedController()->startVoipWithUser(uid);
}

void endCallsForExit() {
    if (!callAudio()) return;  // no call engine was installed: no call can be in flight
    VoipController::sharedController()->endForExit();
}

bool ringFromMember(std::int64_t uid) {
    auto* sim = simulator();
    if (!sim) return false;
    const auto me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    // The simulator answers for the members it plays; this call is for the member at the
    // window, who answers it here.
    const bool autoAnswer = core::jsonBool(sim->control("voip"), "auto_answer");
    sim->control("voip", {{"auto_answer", false}});
    auto answer = sim->control("call", {{"as", uid}, {"method", "voip.start"}, {"params", {{"user_id", me}}}});
    sim->control("voip", {{"auto_answer", autoAnswer}});
    return answer.contains("response") && answer["response"].contains("id");
}

}  // namespace app
