#pragma once
// The call engine: one per process. It places and answers one-to-one calls through the
// service's voip methods, runs the call's media connection, starts and stops the call's audio
// and video, presents the ringing screen for an incoming call and tells the screens what
// happens by notifications ("callDidInited", "callDidAccepted", "callDidDeclined").
//
// Everything here runs on the main thread except the received media, which arrive on the
// connection's receive thread, and the camera's pictures, encoded on its queue.
//
// Each call is a fresh record: a hang-up marks it over, and whatever its set-up requests answer
// afterwards is dropped (a call cancelled before the service named its id is hung up as soon as
// the id arrives), so no media start after a hang-up and no hang-up names another call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calls/CallAudio.h"
#include "calls/CallSessionDelegate.h"
#include "calls/CallTransport.h"
#include "calls/CallVideo.h"
#include "calls/CallViewControllerDelegate.h"
#include "messaging/CallEngine.h"
#include "platform/core/Object.h"
#include "platform/core/Timer.h"

class TamorRequest;
class voip_ping_res;

class VoipController : public core::Object,
                       public CallEngine,
                       public CallSessionDelegate,
                       public CallViewControllerDelegate {
public:
    static constexpr double kPingInterval = 3.0;
    // How long the media connection may take to connect; a call still connecting then ends as
    // one that could not be connected.
    static constexpr double kConnectTimeout = 20.0;

    // The process's engine over a real media connection, made on first use.
    static std::shared_ptr<VoipController> sharedController();
    // An engine over the given connection (tests put a stand-in there).
    static std::shared_ptr<VoipController> create(std::shared_ptr<CallTransport> transport);
    ~VoipController() override;

    // Where the call's sound goes; none by default.
    void setAudio(std::shared_ptr<CallAudio> audio) { audio_ = std::move(audio); }

    // --- signalling ---
    // Outgoing call to a member; the caller's screen follows by the notifications.
    void startVoipWithUser(std::int64_t uid);
    // Incoming call from the long poll.
    void sendCallRecievedFromId(std::int64_t callId, std::int64_t fromId) override;
    // The member answers the ringing call.
    void acceptCall();
    // The member hangs up, refuses or cancels; also the end of every failure path. Sends at
    // most one "voip.hangup" per call.
    void hangupCall();
    // Main thread, at the program's exit: hangs a call in flight up, and returns once the
    // call's media threads have ended.
    void endForExit();
    void sendReplyFromId(std::int64_t callId, std::int64_t fromId);
    void sendHangupFromId(std::int64_t callId, std::int64_t fromId);
    void setDevicesFromId(int camera, std::int64_t fromId);
    // The ping timer's action.
    void timerProc();
    // The audio session was interrupted (an outside call or the like).
    void beginInterruption();
    // The call screen's delegate: it is about to go.
    void callViewWillDismiss() override;

    // --- from the media connection (main thread) ---
    void rtmpDidConnected() override;
    void rtmpConnectFailed() override;
    void hangupCallTerminated() override;
    // Receive thread.
    void callDidReceiveAudio(const std::uint8_t* data, std::size_t size) override;
    void callDidReceiveVideo(const std::uint8_t* data, std::size_t size) override;

    void connectToServerWithParamsAndSubscribePath(const std::string& server, const std::vector<std::string>& params,
                                                   const std::string& subscribePath);
    // The peer's stream, then the microphone and the camera.
    void startPlayStream(const std::string& stream);
    // Any thread: a media body for the send queue.
    void queueBody(const std::uint8_t* body, std::size_t size);

    // --- media ---
    void startAudioCapture();
    void stopAudioCapture();
    void setMute(bool mute);
    void setSpeakerOn(bool on);
    bool mute() const { return mute_; }
    bool speakerOn() const { return speakerOn_; }
    void setupCaptureSession();
    void stopCaptureSession();
    // From the call screen's buttons, during a call only.
    void setVideoEnabled(bool enabled);
    void setBackCamera(bool back);
    std::shared_ptr<media::Camera> captureSession() const { return video_->captureSession(); }
    bool isBackCamera() const { return isBackCamera_; }
    const CallVideo& video() const { return *video_; }

    // --- state ---
    bool callInProgress() override { return callInProgress_; }
    // The current call is over (or none was ever made).
    bool callOver() const { return over_; }
    std::optional<std::int64_t> callId() const { return callId_; }
    std::int64_t fromId() const { return fromId_; }
    const std::string& near_stream() const { return near_stream_; }
    const std::string& far_stream() const { return far_stream_; }
    bool pingSended() const { return pingSended_; }
    bool hasPingTimer() const { return callCheckTimer_ != nullptr; }
    const core::Timer* pingTimer() const { return callCheckTimer_.get(); }

private:
    explicit VoipController(std::shared_ptr<CallTransport> transport);

    static std::int64_t ownId();
    bool isCaller() const { return fromId_ == ownId(); }
    // A request's answer belongs to the current, live call.
    bool current(std::uint64_t call) const { return call == call_ && !over_; }
    std::uint64_t beginCall();
    void send(const std::shared_ptr<TamorRequest>& request, std::function<void(const std::shared_ptr<TamorRequest>&)> done,
              std::function<void()> failed = nullptr);
    void startPingTimer();
    void stopPingTimer();
    void stopConnectTimer();
    // The media connection was not made: say so, and end the call.
    void connectFailed(const std::string& why);
    void handlePing(const voip_ping_res& answer);
    // The peer hung up: the call is over without a "voip.hangup" of ours.
    void endByPeer();
    void showAlert(const char* key);
    void postNotification(const char* name);
    // A set-up answer lacked what the next step needs: end the call as a failed connect.
    void failSetUp(const char* what);

    std::shared_ptr<CallTransport> transport_;
    std::shared_ptr<CallAudio> audio_;
    std::unique_ptr<CallVideo> video_;

    bool callInProgress_ = false;
    bool isBackCamera_ = false;
    bool mute_ = false;
    bool speakerOn_ = false;
    std::int64_t fromId_ = 0;
    std::optional<std::int64_t> callId_;
    std::string near_stream_;
    std::string far_stream_;
    std::unique_ptr<core::Timer> callCheckTimer_;
    std::unique_ptr<core::Timer> connectTimer_;
    bool pingSended_ = false;

    // The call record: a number for each call of the process, and whether it is over. The
    // session's interrupt flag follows `over_` for the media threads.
    std::uint64_t call_ = 0;
    bool over_ = true;
    // Hung up before "voip.start" named the call: the answer's id gets the hang-up.
    bool hangupPending_ = false;
    // A connection was set up for this call and its end has not been reported yet.
    bool sessionLive_ = false;
    // The connection is up (rtmpDidConnected ran for this call).
    bool connected_ = false;
    // The callee answered (caller's side); the peer's stream starts once connected.
    bool accepted_ = false;
};
