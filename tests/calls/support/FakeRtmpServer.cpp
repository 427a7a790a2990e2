#include "tests/calls/support/FakeRtmpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace callstest {
namespace {

constexpr std::size_t kHeaderRoom = RTMP_MAX_HEADER_SIZE;

ServerMessage decode(int connection, const RTMPPacket& p) {
    ServerMessage m;
    m.connection = connection;
    m.type = p.m_packetType;
    m.channel = p.m_nChannel;
    m.headerType = p.m_headerType;
    m.streamId = p.m_nInfoField2;
    m.timestamp = p.m_nTimeStamp;
    if (p.m_body) m.body.assign(p.m_body, p.m_body + p.m_nBodySize);
    if (p.m_packetType != RTMP_PACKET_TYPE_INVOKE || m.body.empty() || m.body[0] != AMF_STRING) return m;
    AMFObject obj;
    if (AMF_Decode(&obj, p.m_body, static_cast<int>(p.m_nBodySize), FALSE) < 0) return m;
    for (int i = 0; i < obj.o_num; ++i) {
        AMFObjectProperty* prop = AMF_GetProp(&obj, nullptr, i);
        if (prop->p_type == AMF_STRING) {
            AVal s;
            AMFProp_GetString(prop, &s);
            if (i == 0) {
                m.command.assign(s.av_val, static_cast<std::size_t>(s.av_len));
            } else {
                m.strings.emplace_back(s.av_val, static_cast<std::size_t>(s.av_len));
            }
        } else if (prop->p_type == AMF_NUMBER) {
            if (i == 1) {
                m.transactionId = AMFProp_GetNumber(prop);
            } else {
                m.numbers.push_back(AMFProp_GetNumber(prop));
            }
        }
    }
    AMF_Reset(&obj);
    return m;
}

}  // namespace

struct FakeRtmpServer::Connection {
    int index = 0;
    // The accepted socket, open until the server goes: out and in use duplicates, which the
    // library closes when a write or read fails, so a shutdown of this one never hits a number
    // already reused. It needs no lock.
    int fd = -1;
    RTMP out{};  // handshake and every write, under sendMutex
    RTMP in{};   // reads, on the connection's thread only
    std::mutex sendMutex;
    bool open = true;  // sendMutex
    // Under the server's mutex_.
    std::string publishName;
    std::string playName;
    int playStreamId = 0;
    int nextStreamId = 1;
    bool gone = false;
    std::thread thread;
};

std::vector<std::uint8_t> amfString(const std::string& s) {
    std::vector<std::uint8_t> out(3 + s.size());
    out[0] = AMF_STRING;
    out[1] = static_cast<std::uint8_t>(s.size() >> 8);
    out[2] = static_cast<std::uint8_t>(s.size() & 0xff);
    std::copy(s.begin(), s.end(), out.begin() + 3);
    return out;
}

std::vector<std::uint8_t> amfNumber(double d) {
    char buf[9];
    AMF_EncodeNumber(buf, buf + sizeof buf, d);
    return std::vector<std::uint8_t>(buf, buf + sizeof buf);
}

FakeRtmpServer::FakeRtmpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

FakeRtmpServer::~FakeRtmpServer() {
    stopping_ = true;
    acceptThread_.join();
    ::close(listener_);
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(mutex_);
        all = connections_;
    }
    for (auto& c : all) {
        // Not under sendMutex: a writer blocked on a client that no longer reads holds it.
        ::shutdown(c->fd, SHUT_RDWR);
        c->thread.join();
        ::close(c->fd);
    }
}

std::string FakeRtmpServer::url() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/call"; }

void FakeRtmpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        {
            std::lock_guard lock(mutex_);
            c->index = static_cast<int>(connections_.size());
            connections_.push_back(c);
        }
        c->thread = std::thread([this, c] { serve(c); });
    }
}

void FakeRtmpServer::serve(std::shared_ptr<Connection> c) {
    timeval timeout{10, 0};
    ::setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    {
        std::lock_guard lock(c->sendMutex);
        RTMP_Init(&c->out);
        RTMP_Init(&c->in);
        c->out.m_sb.sb_socket = ::fcntl(c->fd, F_DUPFD_CLOEXEC, 0);
        c->in.m_sb.sb_socket = ::fcntl(c->fd, F_DUPFD_CLOEXEC, 0);
    }
    // The handshake reads and writes before any other thread may write.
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
        if (p.m_packetType == RTMP_PACKET_TYPE_CHUNK_SIZE && p.m_nBodySize >= 4) {
            c->in.m_inChunkSize = static_cast<int>(AMF_DecodeInt32(p.m_body));
        }
        const ServerMessage m = decode(c->index, p);
        RTMPPacket_Free(&p);
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
        }
        changed_.notify_all();
        if (!(hook_ && hook_(*this, m))) handleDefault(*c, m);
    }
    // A stream that ends inside a message's continuation chunk leaves here the body the library
    // kept for that chunk stream, which it has freed already as it closed on the short read.
    if (p.m_nBytesRead > 0 && !RTMP_IsConnected(&c->in)) p.m_body = nullptr;
    RTMPPacket_Free(&p);
    // The client has gone the moment its stream ends, whatever a writer is doing: one blocked on
    // the client's closed receive window would otherwise hold sendMutex, and with it this news,
    // until the client's kernel gives the orphaned socket up (a minute and more).
    {
        std::lock_guard lock(mutex_);
        c->gone = true;
    }
    changed_.notify_all();
    // As a server does once its client has gone: the connection ends, which fails that write.
    ::shutdown(c->fd, SHUT_RDWR);
    {
        std::lock_guard lock(c->sendMutex);
        c->open = false;
        RTMP_Close(&c->out);
    }
    RTMP_Close(&c->in);
}

void FakeRtmpServer::handleDefault(Connection& c, const ServerMessage& m) {
    if (m.type == RTMP_PACKET_TYPE_INVOKE) {
        if (m.command == "connect") {
            sendResult(c.index, m.transactionId, 0);
        } else if (m.command == "createStream") {
            int id = 0;
            {
                std::lock_guard lock(mutex_);
                id = c.nextStreamId++;
            }
            sendResult(c.index, m.transactionId, id);
        } else if (m.command == "publish" && !m.strings.empty()) {
            std::lock_guard lock(mutex_);
            c.publishName = m.strings[0];
        } else if (m.command == "play" && !m.strings.empty()) {
            std::lock_guard lock(mutex_);
            c.playName = m.strings[0];
            c.playStreamId = m.streamId;
        }
        return;
    }
    if (m.type != RTMP_PACKET_TYPE_AUDIO && m.type != RTMP_PACKET_TYPE_VIDEO) return;
    std::vector<std::shared_ptr<Connection>> players;
    {
        std::lock_guard lock(mutex_);
        if (c.publishName.empty()) return;
        for (auto& other : connections_) {
            if (other.get() != &c && !other->gone && other->playName == c.publishName) players.push_back(other);
        }
    }
    for (auto& player : players) {
        int streamId = 0;
        {
            std::lock_guard lock(mutex_);
            streamId = player->playStreamId;
        }
        sendMessage(player->index, m.type, m.type == RTMP_PACKET_TYPE_AUDIO ? 6 : 7, streamId, m.body);
    }
}

std::shared_ptr<FakeRtmpServer::Connection> FakeRtmpServer::connection(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(connections_.size())) return nullptr;
    return connections_[static_cast<std::size_t>(index)];
}

bool FakeRtmpServer::send(Connection& c, RTMPPacket& p) {
    std::lock_guard lock(c.sendMutex);
    return c.open && RTMP_SendPacket(&c.out, &p, FALSE);
}

void FakeRtmpServer::cutOff(int index) {
    if (auto c = connection(index)) ::shutdown(c->fd, SHUT_RDWR);
}

bool FakeRtmpServer::sendMessage(int index, std::uint8_t type, int channel, int streamId,
                                 const std::vector<std::uint8_t>& body) {
    auto c = connection(index);
    if (!c) return false;
    std::vector<char> buffer(kHeaderRoom + body.size());
    std::memcpy(buffer.data() + kHeaderRoom, body.data(), body.size());
    RTMPPacket p{};
    p.m_nChannel = channel;
    p.m_headerType = RTMP_PACKET_SIZE_LARGE;
    p.m_packetType = type;
    p.m_nInfoField2 = streamId;
    p.m_body = buffer.data() + kHeaderRoom;
    p.m_nBodySize = static_cast<std::uint32_t>(body.size());
    return send(*c, p);
}

bool FakeRtmpServer::sendCommand(int index, const std::string& name, double transactionId, int streamId) {
    std::vector<std::uint8_t> body = amfString(name);
    const auto txn = amfNumber(transactionId);
    body.insert(body.end(), txn.begin(), txn.end());
    body.push_back(AMF_NULL);
    return sendMessage(index, RTMP_PACKET_TYPE_INVOKE, 3, streamId, body);
}

bool FakeRtmpServer::sendResult(int index, double transactionId, double streamId) {
    std::vector<std::uint8_t> body = amfString("_result");
    const auto txn = amfNumber(transactionId);
    body.insert(body.end(), txn.begin(), txn.end());
    body.push_back(AMF_NULL);
    const auto id = amfNumber(streamId);
    body.insert(body.end(), id.begin(), id.end());
    return sendMessage(index, RTMP_PACKET_TYPE_INVOKE, 3, 0, body);
}

std::vector<ServerMessage> FakeRtmpServer::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

bool FakeRtmpServer::waitFor(const std::function<bool(const std::vector<ServerMessage>&)>& pred, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return pred(messages_); });
}

bool FakeRtmpServer::waitForDisconnect(int index, double seconds) {
    auto c = connection(index);
    if (!c) return false;
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return c->gone; });
}

}  // namespace callstest
