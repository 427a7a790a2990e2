#pragma once
// What the call engine needs of a call's media connection. CallSession is the real one; the
// engine's tests put a recording stand-in in its place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calls/CallSessionDelegate.h"

class CallTransport {
public:
    virtual ~CallTransport() = default;

    virtual void setDelegate(std::weak_ptr<CallSessionDelegate> delegate) = 0;
    // Main thread; the outcome arrives later as rtmpDidConnected or rtmpConnectFailed.
    virtual void connectToServerWithParamsAndSubscribePath(std::string_view serverUrl,
                                                           const std::vector<std::string>& params,
                                                           std::string_view subscribePath) = 0;
    // Main thread, once connected: the second stream, on which the peer's stream is played.
    virtual bool startPlayStream(std::string_view streamName) = 0;
    virtual void startSendThread() = 0;
    // At most once per call; later closes return at once.
    virtual void close() = 0;
    // Any thread: the producers' side of the send queue.
    virtual void queueBody(const std::uint8_t* body, std::size_t size) = 0;
    // The mark that the media of this call are over: both threads stop after the message in hand.
    virtual void setInterrupted(bool interrupted) = 0;
    virtual bool isInterrupted() const = 0;
    // Waits until the media threads of the last call have ended (returns at once on one of them).
    virtual void waitForThreads() {}
};
