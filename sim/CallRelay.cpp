#include "sim/CallRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/Log.h"

namespace sim {
namespace {

constexpr std::size_t kHeaderRoom = RTMP_MAX_HEADER_SIZE;
// More than any call body (a video message is at most 59,983 bytes).
constexpr int kMaxBody = 1 << 20;
constexpr int kAudioChannel = 6;
constexpr int kVideoChannel = 7;

AVal av(const char* text) { return AVal{const_cast<char*>(text), static_cast<int>(std::strlen(text))}; }

std::string firstString(AMFObject& obj, int index) {
    if (index >= obj.o_num) return {};
    AMFObjectProperty* prop = AMF_GetProp(&obj, nullptr, index);
    if (prop->p_type != AMF_STRING) return {};
    AVal s;
    AMFProp_GetString(prop, &s);
    return std::string(s.av_val, static_cast<std::size_t>(s.av_len));
}

// The first string argument after the command name, transaction id and command object.
std::string streamNameArgument(AMFObject& obj) {
    for (int i = 3; i < obj.o_num; ++i) {
        std::string s = firstString(obj, i);
        if (!s.empty()) return s;
    }
    return {};
}

}  // namespace

struct CallRelay::Connection {
    int fd = -1;
    RTMP out{};  // handshake and every write, under sendMutex
    RTMP in{};   // reads, on the connection's thread only
    std::mutex sendMutex;
    bool open = true;  // sendMutex
    // Under the relay's mutex_.
    std::string publishName;
    std::string playName;
    int playStreamId = 0;
    int nextStreamId = 1;
    bool gone = false;
    std::thread thread;
};

CallRelay::~CallRelay() { stop(); }

bool CallRelay::start(std::string& error) {
    if (listener_ >= 0) return true;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = std::string("call relay: cannot listen: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    listener_ = fd;
    port_ = ntohs(addr.sin_port);
    stopping_ = false;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    core::logInfo("call relay on " + url());
    return true;
}

void CallRelay::stop() {
    if (listener_ < 0) return;
    stopping_ = true;
    acceptThread_.join();
    ::close(listener_);
    listener_ = -1;
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(connections_);
    }
    for (auto& c : all) {
        {
            std::lock_guard lock(c->sendMutex);
            if (c->open) ::shutdown(c->fd, SHUT_RDWR);
        }
        c->thread.join();
    }
}

std::string CallRelay::url() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/voip"; }

void CallRelay::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        std::lock_guard lock(mutex_);
        // Connections that ended are dropped as new ones come, so a long run does not pile up.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if ((*it)->gone) {
                (*it)->thread.join();
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        connections_.push_back(c);
        c->thread = std::thread([this, c] { serve(c); });
    }
}

void CallRelay::serve(const std::shared_ptr<Connection>& c) {
    // A member that stops talking is dropped after a while; live calls send every 20 ms.
    timeval timeout{30, 0};
    ::setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    int one = 1;
    ::setsockopt(c->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
        std::lock_guard lock(c->sendMutex);
        RTMP_Init(&c->out);
        RTMP_Init(&c->in);
        c->out.m_sb.sb_socket = c->fd;
        c->in.m_sb.sb_socket = ::fcntl(c->fd, F_DUPFD_CLOEXEC, 0);
    }
    // The handshake reads and writes before any other thread may write to this connection.
    bool ok = RTMP_Serve(&c->out);
    if (ok && c->out.m_sb.sb_size > 0) {
        std::memcpy(c->in.m_sb.sb_buf, c->out.m_sb.sb_start, static_cast<std::size_t>(c->out.m_sb.sb_size));
        c->in.m_sb.sb_start = c->in.m_sb.sb_buf;
        c->in.m_sb.sb_size = c->out.m_sb.sb_size;
        c->out.m_sb.sb_size = 0;
    }
    RTMPPacket p{};
    while (ok && !stopping_ && RTMP_ReadPacket(&c->in, &p)) {
        if (!RTMPPacket_IsReady(&p)) continue;
        if (p.m_nBodySize > static_cast<std::uint32_t>(kMaxBody)) break;  // nothing a call sends
        switch (p.m_packetType) {
        case RTMP_PACKET_TYPE_CHUNK_SIZE:
            if (p.m_nBodySize >= 4) {
                const int size = static_cast<int>(AMF_DecodeInt32(p.m_body));
                if (size > 0 && size <= kMaxBody) c->in.m_inChunkSize = size;
            }
            break;
        case RTMP_PACKET_TYPE_INVOKE: handleInvoke(*c, p); break;
        case RTMP_PACKET_TYPE_AUDIO:
        case RTMP_PACKET_TYPE_VIDEO: relayMedia(*c, p); break;
        default: break;
        }
        RTMPPacket_Free(&p);
    }
    RTMPPacket_Free(&p);
    {
        std::lock_guard lock(c->sendMutex);
        c->open = false;
        RTMP_Close(&c->out);
    }
    RTMP_Close(&c->in);
    std::lock_guard lock(mutex_);
    c->gone = true;
}

void CallRelay::handleInvoke(Connection& c, RTMPPacket& p) {
    if (!p.m_body || p.m_nBodySize == 0 || p.m_body[0] != AMF_STRING) return;
    AMFObject obj;
    if (AMF_Decode(&obj, p.m_body, static_cast<int>(p.m_nBodySize), FALSE) < 0) return;
    const std::string command = firstString(obj, 0);
    const double txn = obj.o_num > 1 ? AMFProp_GetNumber(AMF_GetProp(&obj, nullptr, 1)) : 0;
    if (command == "connect") {
        sendResult(c, txn, 0);
    } else if (command == "createStream") {
        int id = 0;
        {
            std::lock_guard lock(mutex_);
            id = c.nextStreamId++;
        }
        sendResult(c, txn, id);
    } else if (command == "publish") {
        {
            std::lock_guard lock(mutex_);
            c.publishName = streamNameArgument(obj);
        }
        sendStatus(c, p.m_nInfoField2, "NetStream.Publish.Start");
    } else if (command == "play") {
        {
            std::lock_guard lock(mutex_);
            c.playName = streamNameArgument(obj);
            c.playStreamId = p.m_nInfoField2;
        }
        sendStatus(c, p.m_nInfoField2, "NetStream.Play.Start");
    } else if (command == "FCUnpublish" || command == "deleteStream") {
        std::lock_guard lock(mutex_);
        c.publishName.clear();
    }
    AMF_Reset(&obj);
}

void CallRelay::relayMedia(Connection& c, const RTMPPacket& p) {
    std::vector<std::pair<std::shared_ptr<Connection>, int>> targets;
    bool echo = false;
    {
        std::lock_guard lock(mutex_);
        if (c.publishName.empty()) return;
        bool peerPublishes = false;
        for (auto& other : connections_) {
            if (other->gone) continue;
            if (other.get() != &c && other->playName == c.publishName) targets.emplace_back(other, other->playStreamId);
            if (other.get() != &c && !c.playName.empty() && other->publishName == c.playName) peerPublishes = true;
        }
        // The member this connection calls is simulated: it sends back what it hears.
        if (!c.playName.empty() && !peerPublishes) {
            echo = true;
            for (auto& other : connections_)
                if (other.get() == &c) targets.emplace_back(other, c.playStreamId);
        }
    }
    for (auto& [target, streamId] : targets) {
        const bool sent = sendMessage(*target, p.m_packetType,
                                      p.m_packetType == RTMP_PACKET_TYPE_AUDIO ? kAudioChannel : kVideoChannel, streamId,
                                      p.m_nTimeStamp, p.m_body, p.m_nBodySize);
        if (sent) (echo && target.get() == &c ? echoed_ : relayed_).fetch_add(1);
    }
}

bool CallRelay::sendMessage(Connection& c, std::uint8_t type, int channel, int streamId, std::uint32_t timestamp,
                            const char* body, std::size_t size) {
    std::vector<char> buffer(kHeaderRoom + size);
    if (size) std::memcpy(buffer.data() + kHeaderRoom, body, size);
    RTMPPacket p{};
    p.m_nChannel = channel;
    p.m_headerType = RTMP_PACKET_SIZE_LARGE;
    p.m_packetType = type;
    p.m_nInfoField2 = streamId;
    p.m_nTimeStamp = timestamp;
    p.m_body = buffer.data() + kHeaderRoom;
    p.m_nBodySize = static_cast<std::uint32_t>(size);
    std::lock_guard lock(c.sendMutex);
    return c.open && RTMP_SendPacket(&c.out, &p, FALSE);
}

bool CallRelay::sendResult(Connection& c, double transactionId, double streamId) {
    char body[128];
    char* end = body + sizeof body;
    const AVal result = av("_result");
    char* at = AMF_EncodeString(body, end, &result);
    at = AMF_EncodeNumber(at, end, transactionId);
    *at++ = AMF_NULL;
    at = AMF_EncodeNumber(at, end, streamId);
    return sendMessage(c, RTMP_PACKET_TYPE_INVOKE, 3, 0, 0, body, static_cast<std::size_t>(at - body));
}

bool CallRelay::sendStatus(Connection& c, int streamId, const char* code) {
    char body[256];
    char* end = body + sizeof body;
    const AVal onStatus = av("onStatus");
    const AVal level = av("level");
    const AVal status = av("status");
    const AVal codeKey = av("code");
    const AVal codeValue = av(code);
    char* at = AMF_EncodeString(body, end, &onStatus);
    at = AMF_EncodeNumber(at, end, 0);
    *at++ = AMF_NULL;
    *at++ = AMF_OBJECT;
    at = AMF_EncodeNamedString(at, end, &level, &status);
    at = AMF_EncodeNamedString(at, end, &codeKey, &codeValue);
    *at++ = 0;
    *at++ = 0;
    *at++ = AMF_OBJECT_END;
    return sendMessage(c, RTMP_PACKET_TYPE_INVOKE, 5, streamId, 0, body, static_cast<std::size_t>(at - body));
}

}  // namespace sim
