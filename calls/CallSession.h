#pragma once
// One RTMP connection per call: it publishes the member's own live stream and plays the peer's
// on a second stream id. The library does the handshake, the writing side's chunking and AMF0;
// the session drives the connect command, the command sequence and the close itself, and reads
// the server's chunks itself (RtmpChunkReader): the library's chunk reader frees a message's
// buffer twice when the stream ends inside it. Of what the server sends, only whole plain AMF0
// commands, user control events and the chunk size, acknowledgement and bandwidth messages
// reach the library; metadata, shared objects, aggregates and unknown types are dropped.
//
// Threads: the main thread sets a call up, starts the peer's stream and closes; the receive
// thread connects and then reads; the send thread drains the send queue. Every write to the
// connection goes through one send lock. The reading side of the library's state belongs to the
// receive thread alone, so a close from another thread only shuts the socket down (which makes
// a blocked read return) and the receive thread frees its buffers itself once it has stopped
// reading. A write the server does not take (it stopped reading) blocks with the send lock held:
// a close waits for it only briefly, then shuts the socket down, which fails that write, and
// the call ends without its goodbye; the goodbye itself is written only when it fits at once.
#include <librtmp/rtmp.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "calls/CallSessionDelegate.h"
#include "calls/CallTransport.h"
#include "calls/RtmpChunkReader.h"

class CallSession : public CallTransport, public std::enable_shared_from_this<CallSession> {
public:
    // Strings from the service are kept in buffers of this size for the whole call (so at most
    // 999 bytes each); a longer one fails the connect.
    static constexpr std::size_t kStringBufferSize = 1000;
    static constexpr std::size_t kSendQueueLimit = 20;
    // Media messages are built in fixed buffers: header room, then the body.
    static constexpr std::size_t kHeaderRoom = RTMP_MAX_HEADER_SIZE;
    static constexpr std::size_t kAudioBufferSize = 1024;
    static constexpr std::size_t kVideoBufferSize = 60001;
    static constexpr std::size_t kAudioBodyLimit = kAudioBufferSize - kHeaderRoom;  // 1006
    static constexpr std::size_t kVideoBodyLimit = kVideoBufferSize - kHeaderRoom;  // 59,983
    static constexpr std::uint8_t kAudioMarker = 0xB2;  // Speex, 16-bit, mono
    static constexpr int kOutgoingChunkSize = 1024;
    static constexpr int kReceiveTimeoutSeconds = 120;
    // How long a close waits for a write in progress before it cuts the connection under it.
    static constexpr std::chrono::milliseconds kCloseWait{1000};

    CallSession();
    // Closes and waits for both threads. A session owned by a shared pointer is kept alive by its
    // threads while they run, so its last owner may let it go on any thread, even from inside
    // one of its own callbacks.
    ~CallSession() override;
    CallSession(const CallSession&) = delete;
    CallSession& operator=(const CallSession&) = delete;

    // Set before the first connect; the session keeps only a weak reference.
    void setDelegate(std::weak_ptr<CallSessionDelegate> delegate) override;

    // Main thread. Sets the call up and returns at once; the outcome arrives as rtmpDidConnected
    // (once the server has accepted the connect command) or rtmpConnectFailed (also for a
    // connection that ends before that). params holds exactly the two connection parameters.
    void connectToServerWithParamsAndSubscribePath(std::string_view serverUrl,
                                                   const std::vector<std::string>& params,
                                                   std::string_view subscribePath) override;
    // Main thread, once connected: asks for the second stream, on which the peer's stream is
    // played. Returns false when the name does not fit (the call then fails as a connect
    // failure) or the session is not connected.
    bool startPlayStream(std::string_view streamName) override;
    // Starts callSendThread; the engine calls it from rtmpDidConnected.
    void startSendThread() override;
    // Any thread; runs at most once per call.
    void close() override;
    // Waits until the receive and send threads of the last call have ended; on one of them, for
    // the other one only.
    void waitForThreads() override;

    // The producers' side of the send queue: the body's first byte tells its kind (0xB2 audio,
    // anything else video). At most kSendQueueLimit wait; the oldest are dropped.
    void queueBody(const std::uint8_t* body, std::size_t size) override;

    // Build and send one media message on the publish stream now (not queued). A body over its
    // limit is dropped. Returns whether the message was written.
    bool SendCallAudio(const std::uint8_t* body, std::size_t size);
    bool SendCallVideo(const std::uint8_t* body, std::size_t size);
    bool SendChunkSize(int size);

    // Set by every hang-up path: the call is over and both threads stop after the message in
    // hand. Cleared by the next connect.
    void setInterrupted(bool interrupted) override;
    bool isInterrupted() const override { return interrupted_.load(); }

    int publishStreamId() const;
    int playStreamId() const;

private:
    using StringBuffer = std::array<char, kStringBufferSize>;
    enum class Outcome { Connected, Failed, Terminated };

    void callReceiveThread();
    void callSendThread();
    bool connectStream();
    void readPackets();
    void dispatch(RtmpChunkReader::Message& message);
    void handleCommand(RTMPPacket& packet, const char* body, std::size_t size);
    void handleResultLocked(AMFObject& answer, int transactionId);
    void passToLibrary(RTMPPacket& packet);
    void acknowledgeBytesRead();
    void report(Outcome outcome);
    void ownerGone();
    void failConnect();

    bool sendMedia(std::uint8_t type, char* buffer, std::size_t limit, const std::uint8_t* body, std::size_t size);
    // Under sendLock_.
    bool writableLocked() const;
    bool sendChunkSizeLocked(int size);
    bool sendCreateStreamLocked();
    bool sendFCPublishLocked();
    bool sendFCUnpublishLocked();
    bool sendDeleteStreamLocked(int streamId);
    bool sendPublishLocked();
    bool sendPlayLocked();
    bool buildConnectPacket();
    void wakeSendThread();
    void shutdownSocket();
    bool roomToSendLocked() const;

    std::weak_ptr<CallSessionDelegate> delegate_;

    // Written by the main thread before the receive thread starts; read-only afterwards.
    StringBuffer serverUrl_{};
    StringBuffer publishPath_{};
    std::array<StringBuffer, 2> params_{};
    std::string host_;
    unsigned int port_ = 0;
    std::vector<char> connectBuffer_;
    RTMPPacket connectPacket_{};

    // The library's state, split in two: out_ writes (handshake, commands, media, the pending
    // calls), in_ reads. out_ is the receive thread's until connected_, then sendLock_'s.
    RTMP out_{};
    RTMP in_{};

    mutable std::timed_mutex sendLock_;
    bool connected_ = false;
    // The server answered the connect command: the call is connected. The receive thread's.
    bool accepted_ = false;
    int publishStreamId_ = 0;
    int playStreamId_ = 0;
    // Media timestamps count from the connect, not from the machine's boot: a timestamp past
    // 24 bits needs the extended form, which the library's chunk reader gets wrong on
    // continuation chunks, so a host up for more than 4.6 hours would garble the stream.
    std::uint32_t timeBase_ = 0;
    StringBuffer playPath_{};
    std::array<char, kHeaderRoom + 2048> commandBuffer_{};
    std::array<char, kAudioBufferSize> audioBuffer_{};
    std::vector<char> videoBuffer_;

    // The connection's own descriptor; out_ and in_ read and write duplicates. Closed by the
    // receive thread alone as it ends; the lock is never held across a blocking call, so a close
    // can always shut it down.
    std::mutex socketLock_;
    int socket_ = -1;

    std::mutex closeMutex_;
    std::atomic<bool> closing_{true};  // no call yet: a close does nothing

    std::atomic<bool> interrupted_{false};

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::deque<std::vector<std::uint8_t>> sendQueue_;

    std::thread receiveThread_;
    std::thread sendThread_;
};
