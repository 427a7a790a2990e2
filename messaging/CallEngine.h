#pragma once
// What the engine needs of the call engine: whether a call is on, and where an incoming call
// goes. The call engine installs itself at start; with none installed there is never a call
// and incoming calls are dropped.
#include <cstdint>
#include <memory>

class CallEngine {
public:
    virtual ~CallEngine() = default;
    virtual bool callInProgress() = 0;
    // An incoming call reported by the long poll; the caller is already in the memory cache.
    virtual void sendCallRecievedFromId(std::int64_t callId, std::int64_t fromId) = 0;

    static std::shared_ptr<CallEngine> shared();
    static void setShared(std::shared_ptr<CallEngine> engine);
};
