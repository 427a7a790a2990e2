#include "calls/VoipController.h"

#include <utility>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/VoipMethods.h"
#include "calls/CallNotifications.h"
#include "calls/CallScreens.h"
#include "calls/CallSession.h"
#include "messaging/PhoneRoot.h"
#include "platform/core/Device.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/media/Proximity.h"
#include "platform/ui/AlertView.h"
#include "storage/APIStorage.h"

namespace {

std::shared_ptr<CallScreens>& installedScreens() {
    static std::shared_ptr<CallScreens> screens;
    return screens;
}

// A text field of an answer, or empty when the answer lacks it or carries something else.
std::string answerText(const TamorValue& v) { return v.isString() ? v.toString() : std::string(); }

std::string callLabel(const std::optional<std::int64_t>& id) { return id ? std::to_string(*id) : std::string("(no id yet)"); }

}  // namespace

std::shared_ptr<CallScreens> CallScreens::shared() { return installedScreens(); }
void CallScreens::setShared(std::shared_ptr<CallScreens> screens) { installedScreens() = std::move(screens); }

std::shared_ptr<VoipController> VoipController::sharedController() {
    static core::OnceFlag flag;
    static std::shared_ptr<VoipController> engine;
    core::once(flag, [] { engine = create(std::make_shared<CallSession>()); });
    return engine;
}

std::shared_ptr<VoipController> VoipController::create(std::shared_ptr<CallTransport> transport) {
    std::shared_ptr<VoipController> engine(new VoipController(std::move(transport)));
    engine->transport_->setDelegate(engine);
    return engine;
}

VoipController::VoipController(std::shared_ptr<CallTransport> transport)
    : transport_(std::move(transport)),
      video_(std::make_unique<CallVideo>([this](const std::uint8_t* b, std::size_t n) { queueBody(b, n); },
                                         CallSession::kVideoBodyLimit)) {}

VoipController::~VoipController() {
    // The media threads end with the engine, whichever thread lets it go last: none of them
    // may run on into an engine that is gone.
    transport_->setInterrupted(true);
    transport_->close();
    transport_->waitForThreads();
    callCheckTimer_.reset();
    video_.reset();  // the camera stops before the engine goes
}

std::int64_t VoipController::ownId() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

std::uint64_t VoipController::beginCall() {
    stopPingTimer();
    ++call_;
    over_ = false;
    hangupPending_ = false;
    accepted_ = false;
    connected_ = false;
    pingSended_ = false;
    callId_.reset();
    near_stream_.clear();
    far_stream_.clear();
    return call_;
}

void VoipController::send(const std::shared_ptr<TamorRequest>& request,
                          std::function<void(const std::shared_ptr<TamorRequest>&)> done, std::function<void()> failed) {
    std::weak_ptr<VoipController> weak = self<VoipController>();
    if (done) {
        request->setDidFinishBlock([weak, done = std::move(done)](const std::shared_ptr<TamorRequest>& r) {
            if (weak.lock()) done(r);
        });
    }
    if (failed) {
        request->setDidFailedBlock([weak, failed = std::move(failed)](const std::shared_ptr<TamorRequest>&, const core::Error&) {
            if (weak.lock()) failed();
        });
    }
    TamorAPIController::Instance()->sendRequest(request);
}

// --- outgoing ---

void VoipController::startVoipWithUser(std::int64_t uid) {
    if (!over_) {
        core::logError("call: a call is already on; no second one is placed");
        return;
    }
    const auto call = beginCall();
    fromId_ = ownId();
    core::logInfo("call: calling member " + std::to_string(uid));
    auto start = std::make_shared<voip_start_req>();
    start->user_id = uid;
    send(start, [this, call](const std::shared_ptr<TamorRequest>& r) {
        auto res = r->responseAs<voip_start_res>();
        const bool ok = res && res->isSuccess() && !res->id.empty();
        if (call != call_ || over_) {
            // Cancelled before the service named the call: hang that call up now.
            if (ok && (call != call_ || hangupPending_)) sendHangupFromId(res->id.toInt64(), ownId());
            if (call == call_) hangupPending_ = false;
            return;
        }
        if (!ok || answerText(res->near_stream).empty()) return failSetUp("voip.start");
        near_stream_ = answerText(res->near_stream);
        callId_ = res->id.toInt64();
        fromId_ = ownId();
        core::logInfo("call " + callLabel(callId_) + ": placed");
        send(std::make_shared<voip_init_req>(), [this, call](const std::shared_ptr<TamorRequest>& r) {
            if (!current(call)) return;
            auto init = r->responseAs<voip_init_res>();
            std::vector<std::string> params;
            if (init && init->params.json().is_array())
                for (const auto& p : init->params.json())
                    if (p.is_string()) params.push_back(p.get<std::string>());
            if (!init || !init->isSuccess() || answerText(init->server).empty() || params.size() < 2)
                return failSetUp("voip.init");
            params.resize(2);
            connectToServerWithParamsAndSubscribePath(answerText(init->server), params, near_stream_);
        });
    });
}

// --- incoming ---

void VoipController::sendCallRecievedFromId(std::int64_t callId, std::int64_t fromId) {
    auto screens = CallScreens::shared();
    // The call screen is modal, so a call on screen makes the member busy; without screens the
    // engine's own record says so.
    if ((screens && screens->isBusy()) || !over_) {
        core::logInfo("call " + std::to_string(callId) + ": busy, refused");
        sendHangupFromId(callId, fromId);
        return;
    }
    const auto call = beginCall();
    callId_ = callId;
    fromId_ = fromId;
    auto received = std::make_shared<voip_received_req>();
    received->call_id = callId;
    received->from_id = fromId;
    send(
        received,
        [this, call](const std::shared_ptr<TamorRequest>& r) {
            if (!current(call)) return;
            auto res = r->responseAs<voip_received_res>();
            if (!res || !res->isSuccess()) {
                // The call is gone at the service before it rang.
                core::logInfo("call " + callLabel(callId_) + ": could not be taken");
                return hangupCall();
            }
            transport_->setInterrupted(false);
            if (!res->id.empty()) callId_ = res->id.toInt64();
            if (!res->from_id.empty()) fromId_ = res->from_id.toInt64();
            startPingTimer();
            core::logInfo("call " + callLabel(callId_) + ": ringing, from member " + std::to_string(fromId_));
            if (auto s = CallScreens::shared()) s->presentIncomingCall(APIStorage::sharedStorage()->getUser(fromId_));
        },
        [this, call] {
            if (current(call)) hangupCall();
        });
}

void VoipController::acceptCall() {
    if (over_ || !callId_) return;
    core::logInfo("call " + callLabel(callId_) + ": answered");
    sendReplyFromId(*callId_, fromId_);
}

void VoipController::sendReplyFromId(std::int64_t callId, std::int64_t fromId) {
    const auto call = call_;
    auto reply = std::make_shared<voip_reply_req>();
    reply->call_id = callId;
    reply->from_id = fromId;
    send(reply, [this, call](const std::shared_ptr<TamorRequest>& r) {
        if (!current(call)) return;
        auto res = r->responseAs<voip_reply_res>();
        if (!res || !res->isSuccess() || answerText(res->far_stream).empty() || answerText(res->near_stream).empty() ||
            answerText(res->rtmp_server).empty() || answerText(res->hash).empty())
            return failSetUp("voip.reply");
        far_stream_ = answerText(res->far_stream);
        near_stream_ = answerText(res->near_stream);
        connectToServerWithParamsAndSubscribePath(answerText(res->rtmp_server), {"u" + std::to_string(ownId()), answerText(res->hash)},
                                                  near_stream_);
    });
}

void VoipController::sendHangupFromId(std::int64_t callId, std::int64_t fromId) {
    auto hangup = std::make_shared<voip_hangup_req>();
    hangup->from_id = fromId;
    hangup->call_id = callId;
    hangup->reason = "hangup";
    TamorAPIController::Instance()->sendRequest(hangup);
}

void VoipController::setDevicesFromId(int camera, std::int64_t fromId) {
    if (!callId_) return;
    auto devices = std::make_shared<voip_setDevices_req>();
    devices->call_id = *callId_;
    devices->camera = camera;
    devices->from_id = fromId;
    TamorAPIController::Instance()->sendRequest(devices);
}

// --- the media connection ---

void VoipController::connectToServerWithParamsAndSubscribePath(const std::string& server,
                                                               const std::vector<std::string>& params,
                                                               const std::string& subscribePath) {
    callInProgress_ = true;
    isBackCamera_ = false;
    connected_ = false;
    sessionLive_ = true;
    if (audio_) audio_->resetForCall();
    core::logInfo("call " + callLabel(callId_) + ": connecting to " + core::redactUrl(server));
    std::weak_ptr<VoipController> weak = self<VoipController>();
    stopConnectTimer();
    connectTimer_ = core::Timer::scheduled(kConnectTimeout, false, [weak, call = call_] {
        auto engine = weak.lock();
        if (!engine || call != engine->call_ || engine->connected_ || !engine->sessionLive_) return;
        engine->connectFailed("no answer from the media server in " +
                              std::to_string(static_cast<int>(kConnectTimeout)) + " s");
    });
    transport_->connectToServerWithParamsAndSubscribePath(server, params, subscribePath);
}

void VoipController::rtmpDidConnected() {
    if (over_ || !sessionLive_) return;  // hung up while connecting: no media start
    stopConnectTimer();
    connected_ = true;
    transport_->startSendThread();
    if (!callCheckTimer_) startPingTimer();
    core::logInfo("call " + callLabel(callId_) + ": connected");
    if (isCaller()) {
        // The callee may have answered while the connection was still being made.
        if (accepted_) startPlayStream(far_stream_);
        return;
    }
    startPlayStream(far_stream_);
    setDevicesFromId(1, fromId_);
    postNotification(callnotes::kCallDidInited);
}

void VoipController::rtmpConnectFailed() { connectFailed("the media server could not be reached"); }

void VoipController::connectFailed(const std::string& why) {
    stopConnectTimer();
    if (!sessionLive_) return;
    sessionLive_ = false;
    if (over_) return;
    core::logError("call " + callLabel(callId_) + ": could not be connected: " + why);
    showAlert("ConnectionUnableCall");
    hangupCall();
    postNotification(callnotes::kCallDidDeclined);
}

void VoipController::stopConnectTimer() {
    if (connectTimer_) connectTimer_->invalidate();
    connectTimer_.reset();
}

void VoipController::hangupCallTerminated() {
    if (!sessionLive_) return;
    sessionLive_ = false;
    core::logInfo("call " + callLabel(callId_) + ": media connection ended");
    postNotification(callnotes::kCallDidDeclined);
    if (!over_) showAlert("ConnectionLostCall");
    hangupCall();
}

void VoipController::startPlayStream(const std::string& stream) {
    transport_->startPlayStream(stream);
    startAudioCapture();
    setupCaptureSession();
}

void VoipController::queueBody(const std::uint8_t* body, std::size_t size) { transport_->queueBody(body, size); }

void VoipController::callDidReceiveAudio(const std::uint8_t* data, std::size_t size) {
    if (audio_) audio_->callDidReceiveAudio(data, size);
}

void VoipController::callDidReceiveVideo(const std::uint8_t* data, std::size_t size) {
    video_->handleVideoMessage(data, size);
}

// --- ping ---

void VoipController::startPingTimer() {
    std::weak_ptr<VoipController> weak = self<VoipController>();
    callCheckTimer_ = core::Timer::scheduled(kPingInterval, true, [weak] {
        if (auto engine = weak.lock()) engine->timerProc();
    });
}

void VoipController::stopPingTimer() {
    if (callCheckTimer_) callCheckTimer_->invalidate();
    callCheckTimer_.reset();
}

void VoipController::timerProc() {
    if (pingSended_ || !callId_) return;
    pingSended_ = true;
    const auto call = call_;
    auto ping = std::make_shared<voip_ping_req>();
    ping->call_id = *callId_;
    send(
        ping,
        [this, call](const std::shared_ptr<TamorRequest>& r) {
            if (call != call_) return;
            if (auto res = r->responseAs<voip_ping_res>(); res && !over_) handlePing(*res);
            pingSended_ = false;
        },
        [this, call] {
            if (call == call_) pingSended_ = false;
        });
}

void VoipController::handlePing(const voip_ping_res& answer) {
    if (!answer.code.isString()) return;
    const std::string code = answer.code.toString();
    const bool hangup = code.find("hangup") != std::string::npos;
    if (!isCaller()) {
        if (hangup) endByPeer();
        return;
    }
    if (code == "received") return;
    if (hangup) return endByPeer();
    if (code.find("reply") == std::string::npos) return;
    const std::string stream = answerText(answer.stream);
    if (stream.empty()) return failSetUp("voip.ping reply");
    far_stream_ = stream;
    accepted_ = true;
    core::logInfo("call " + callLabel(callId_) + ": accepted by the peer");
    if (connected_) startPlayStream(far_stream_);
    setDevicesFromId(1, fromId_);
    postNotification(callnotes::kCallDidAccepted);
}

void VoipController::endByPeer() {
    core::logInfo("call " + callLabel(callId_) + ": the peer hung up");
    over_ = true;
    transport_->setInterrupted(true);
    stopPingTimer();
    const bool media = callInProgress_;
    if (media) {
        transport_->close();
        stopAudioCapture();
        stopCaptureSession();
    }
    callInProgress_ = false;
    // With a connection, its end brings "callDidDeclined"; without one, nothing else would.
    if (!media || !sessionLive_) postNotification(callnotes::kCallDidDeclined);
}

// --- hang-up ---

void VoipController::hangupCall() {
    if (over_) return;
    core::logInfo("call " + callLabel(callId_) + ": hung up");
    if (callId_) sendHangupFromId(*callId_, fromId_);
    else hangupPending_ = true;
    stopPingTimer();
    stopConnectTimer();
    stopAudioCapture();
    stopCaptureSession();
    callInProgress_ = false;
    over_ = true;
    transport_->setInterrupted(true);
    transport_->close();
}

void VoipController::endForExit() {
    hangupCall();
    transport_->setInterrupted(true);
    transport_->close();
    transport_->waitForThreads();
}

void VoipController::failSetUp(const char* what) {
    core::logError(std::string("call ") + callLabel(callId_) + ": " + what + " gave no usable answer");
    showAlert("ConnectionUnableCall");
    hangupCall();
    postNotification(callnotes::kCallDidDeclined);
}

void VoipController::beginInterruption() {
    postNotification(callnotes::kCallDidDeclined);
    hangupCall();
}

void VoipController::callViewWillDismiss() {
    if (core::Device::isTablet()) return;
    if (auto root = PhoneRoot::shared()) root->topViewControllerWillAppear(false);
}

// --- media ---

void VoipController::startAudioCapture() {
    if (audio_) audio_->startAudioCapture();
    media::Proximity::setMonitoringEnabled(false);
}

void VoipController::stopAudioCapture() {
    if (audio_) audio_->stopAudioCapture();
    media::Proximity::setMonitoringEnabled(false);
}

void VoipController::setMute(bool mute) {
    mute_ = mute;
    if (audio_) audio_->setMute(mute);
}

void VoipController::setSpeakerOn(bool on) {
    speakerOn_ = on;
    if (audio_) audio_->setSpeakerOn(on);
}

void VoipController::setupCaptureSession() { video_->setupCaptureSession(isBackCamera_); }

void VoipController::stopCaptureSession() { video_->stopCaptureSession(); }

void VoipController::setVideoEnabled(bool enabled) {
    if (!callInProgress_) return;
    if (enabled) setupCaptureSession();
    else stopCaptureSession();
    setDevicesFromId(enabled ? 1 : 0, fromId_);
    media::Proximity::setMonitoringEnabled(!enabled);
}

void VoipController::setBackCamera(bool back) {
    if (!callInProgress_) return;
    isBackCamera_ = back;
    stopCaptureSession();
    setupCaptureSession();
}

// --- screens ---

void VoipController::showAlert(const char* key) {
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(key), std::weak_ptr<ui::AlertViewDelegate>(),
                                                 "OK", std::vector<std::string>{});
    alert->show();
}

void VoipController::postNotification(const char* name) { core::NotificationCenter::defaultCenter().post(name); }

namespace {
const core::Seam callScreensSeam{"CallScreens", [] { return CallScreens::shared() != nullptr; }};
}  // namespace
