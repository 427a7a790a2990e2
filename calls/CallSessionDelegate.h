#pragma once
#include <cstddef>
#include <cstdint>

// What a call session tells the call engine. The three outcomes arrive on the main thread,
// posted without waiting; received media arrive on the session's receive thread, one message at
// a time, with the message's first (codec) byte already taken off.
class CallSessionDelegate {
public:
    virtual ~CallSessionDelegate() = default;

    // Main thread.
    virtual void rtmpDidConnected() = 0;
    virtual void rtmpConnectFailed() = 0;
    virtual void hangupCallTerminated() = 0;

    // Receive thread. The data is valid only during the call.
    virtual void callDidReceiveAudio(const std::uint8_t* data, std::size_t size) = 0;
    virtual void callDidReceiveVideo(const std::uint8_t* data, std::size_t size) = 0;
};
