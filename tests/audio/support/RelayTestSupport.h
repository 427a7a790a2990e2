#pragma once
// Loopback peers for the relay's tests and benchmark: an upstream host serving generated
// tracks, a raw one-shot upstream for hand-made answers, and curl as the media player.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace relaytest {

// Bytes that stand for an MP3 file (the relay never decodes what it relays).
std::string makeTrack(std::size_t size, std::uint32_t seed = 1);

// An HTTP host on 127.0.0.1 (ephemeral port) that serves each added path as "audio/mpeg",
// with byte ranges, and answers a 404 HTML page for anything else.
class UpstreamServer {
public:
    UpstreamServer();
    ~UpstreamServer();
    void addTrack(const std::string& path, std::string body);
    int port() const { return port_; }
    std::string url(const std::string& path) const;
    int requestCount() const { return requests_.load(); }
    std::string lastHost() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

// Accepts one connection on 127.0.0.1, reads one request header and answers the given bytes,
// then keeps the connection until the peer closes or the object goes.
class RawUpstream {
public:
    explicit RawUpstream(std::string answer);
    ~RawUpstream();
    int port() const { return port_; }
    std::string received() const;

private:
    int listenFd_ = -1;
    int port_ = 0;
    std::string answer_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string received_;
};

struct FetchResult {
    int curlCode = -1;
    long status = 0;
    std::string body;        // empty when the body was only counted
    std::size_t bytes = 0;   // body bytes received
    double startTransferSeconds = 0;
    double totalSeconds = 0;
};

// One GET with curl, as the media player would send it; range like "1000-" or "".
FetchResult fetch(const std::string& url, const std::string& range = {}, long timeoutMs = 10000,
                  bool keepBody = true);

// A relay port: tries start until a free port of the range is found.
template <class Relay>
int startRelay(Relay& relay) {
    for (int i = 0; i < 50; ++i) {
        int port = relay.startProxyLayer();
        if (port > 0) return port;
    }
    return -1;
}

}  // namespace relaytest
