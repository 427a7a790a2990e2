#pragma once
// The simulator's call media server: RTMP on loopback, one connection per call member that both
// publishes the member's own live stream and plays the peer's, as the service's media server
// lets a call's connection do. It answers connect and createStream, relays each published
// message to every connection that plays that stream name, and stands in for a simulated
// member: a stream that a connection plays but nobody publishes is answered with an echo of
// what that same connection publishes, so a call to a member of the world hears itself back.
#include <librtmp/rtmp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class CallRelay {
public:
    CallRelay() = default;
    ~CallRelay();  // stops
    CallRelay(const CallRelay&) = delete;
    CallRelay& operator=(const CallRelay&) = delete;

    // Listens on a free loopback port. False with a reason.
    bool start(std::string& error);
    void stop();
    bool isRunning() const { return listener_ >= 0; }
    std::string url() const;  // rtmp://127.0.0.1:<port>/voip

    // Media messages relayed or echoed so far (for tests and diagnostics).
    std::int64_t relayed() const { return relayed_.load(); }
    std::int64_t echoed() const { return echoed_.load(); }

private:
    struct Connection;
    void acceptLoop();
    void serve(const std::shared_ptr<Connection>& c);
    void handleInvoke(Connection& c, RTMPPacket& p);
    void relayMedia(Connection& c, const RTMPPacket& p);
    bool sendResult(Connection& c, double transactionId, double streamId);
    bool sendStatus(Connection& c, int streamId, const char* code);
    bool sendMessage(Connection& c, std::uint8_t type, int channel, int streamId, std::uint32_t timestamp,
                     const char* body, std::size_t size);

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> relayed_{0};
    std::atomic<std::int64_t> echoed_{0};

    mutable std::mutex mutex_;  // the connection list and each connection's names
    std::vector<std::shared_ptr<Connection>> connections_;
};

}  // namespace sim
