#pragma once
// A media connection stand-in for the call engine's tests: it records what the engine asks of
// it; the test plays the connection's outcomes by calling the engine's callbacks itself.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "calls/CallTransport.h"

namespace callstest {

class FakeTransport : public CallTransport {
public:
    struct Connect {
        std::string server;
        std::vector<std::string> params;
        std::string path;
    };

    void setDelegate(std::weak_ptr<CallSessionDelegate> d) override { delegate = std::move(d); }
    void connectToServerWithParamsAndSubscribePath(std::string_view server, const std::vector<std::string>& params,
                                                   std::string_view path) override {
        connects.push_back({std::string(server), params, std::string(path)});
        interrupted = false;
    }
    bool startPlayStream(std::string_view name) override {
        played.emplace_back(name);
        return true;
    }
    void startSendThread() override { ++sendThreads; }
    void close() override { ++closes; }
    void queueBody(const std::uint8_t* body, std::size_t size) override {
        std::lock_guard lock(mutex);
        bodies.emplace_back(body, body + size);
    }
    void setInterrupted(bool i) override { interrupted = i; }
    bool isInterrupted() const override { return interrupted; }

    std::size_t bodyCount() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }

    std::weak_ptr<CallSessionDelegate> delegate;
    std::vector<Connect> connects;
    std::vector<std::string> played;
    int sendThreads = 0;
    int closes = 0;
    std::atomic<bool> interrupted{false};
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> bodies;
};

}  // namespace callstest
