#pragma once
// An independent player of one live stream (a plain librtmp client): it connects, plays and
// keeps every audio and video message it receives, with the steady-clock time of arrival.
#include <librtmp/rtmp.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace callstest {

struct PlayedMessage {
    std::uint8_t type;
    std::vector<std::uint8_t> body;
    std::chrono::steady_clock::time_point arrival;
};

class RtmpPlayer {
public:
    RtmpPlayer() = default;
    ~RtmpPlayer();
    RtmpPlayer(const RtmpPlayer&) = delete;
    RtmpPlayer& operator=(const RtmpPlayer&) = delete;

    // Connects to url (rtmp://host:port/app/stream) and starts playing it live.
    bool start(const std::string& url);
    void stop();

    std::vector<PlayedMessage> messages() const;
    std::size_t count() const;
    PlayedMessage message(std::size_t index) const;
    bool waitFor(const std::function<bool(const std::vector<PlayedMessage>&)>& pred, double seconds = 10);
    bool waitForCount(std::size_t count, double seconds = 10);

private:
    void readLoop();

    std::string url_;
    RTMP rtmp_{};
    int socket_ = -1;
    bool started_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PlayedMessage> messages_;
};

}  // namespace callstest
