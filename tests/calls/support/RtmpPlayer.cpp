#include "tests/calls/support/RtmpPlayer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace callstest {

RtmpPlayer::~RtmpPlayer() { stop(); }

bool RtmpPlayer::start(const std::string& url) {
    url_ = url + " live=1";
    RTMP_Init(&rtmp_);
    if (!RTMP_SetupURL(&rtmp_, url_.data())) return false;
    if (!RTMP_Connect(&rtmp_, nullptr) || !RTMP_ConnectStream(&rtmp_, 0)) {
        RTMP_Close(&rtmp_);
        return false;
    }
    // Only this player's thread reads and writes from now on; stop() wakes it by a shutdown of a
    // duplicate, which the library's own close never touches.
    socket_ = ::dup(RTMP_Socket(&rtmp_));
    started_ = true;
    thread_ = std::thread([this] { readLoop(); });
    return true;
}

void RtmpPlayer::stop() {
    if (!started_) return;
    started_ = false;
    ::shutdown(socket_, SHUT_RDWR);
    thread_.join();
    ::close(socket_);
    RTMP_Close(&rtmp_);
}

void RtmpPlayer::readLoop() {
    RTMPPacket p{};
    while (RTMP_IsConnected(&rtmp_) && RTMP_ReadPacket(&rtmp_, &p)) {
        if (!RTMPPacket_IsReady(&p)) continue;
        if (p.m_packetType == RTMP_PACKET_TYPE_AUDIO || p.m_packetType == RTMP_PACKET_TYPE_VIDEO) {
            const auto now = std::chrono::steady_clock::now();
            {
                std::lock_guard lock(mutex_);
                messages_.push_back({p.m_packetType, std::vector<std::uint8_t>(p.m_body, p.m_body + p.m_nBodySize), now});
            }
            changed_.notify_all();
        } else {
            RTMP_ClientPacket(&rtmp_, &p);
        }
        RTMPPacket_Free(&p);
    }
    RTMPPacket_Free(&p);
}

std::vector<PlayedMessage> RtmpPlayer::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::size_t RtmpPlayer::count() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

PlayedMessage RtmpPlayer::message(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return messages_.at(index);
}

bool RtmpPlayer::waitForCount(std::size_t count, double seconds) {
    return waitFor([count](const auto& all) { return all.size() >= count; }, seconds);
}

bool RtmpPlayer::waitFor(const std::function<bool(const std::vector<PlayedMessage>&)>& pred, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return pred(messages_); });
}

}  // namespace callstest
