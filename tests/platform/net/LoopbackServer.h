#pragma once
// An HTTP server on 127.0.0.1 and an ephemeral port, serving from its own thread for the life
// of a test.
#include <httplib.h>

#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    httplib::Server http;

    LoopbackServer() = default;
    ~LoopbackServer() {
        http.stop();
        if (thread_.joinable()) thread_.join();
    }
    // Call after the handlers are set.
    void start() {
        // One request per connection: a kept-alive client socket would hold stop() up.
        http.set_keep_alive_max_count(1);
        http.set_payload_max_length(std::size_t(1) << 30);
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // stop() is ignored until the server runs: wait for it, so a short test can end safely.
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testsupport
