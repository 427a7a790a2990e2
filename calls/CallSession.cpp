#include "calls/CallSession.h"

#include <librtmp/log.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <system_error>

#include "calls/AmfValidation.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

namespace {

constexpr const char* kFlashVersion = "IOS_TAMOR";
constexpr double kAudioCodecs = 2052;
constexpr double kVideoCodecs = 128;
constexpr int kCommandChannel = 3;
constexpr int kMediaChannel = 4;  // publish and every media message
constexpr int kPlayChannel = 8;
constexpr int kControlChannel = 2;
constexpr int kSetBufferLength = 3;

AVal av(const char* s) { return AVal{const_cast<char*>(s), static_cast<int>(std::strlen(s))}; }

AVal avalOf(std::array<char, CallSession::kStringBufferSize>& buffer) {
    return AVal{buffer.data(), static_cast<int>(::strnlen(buffer.data(), buffer.size()))};
}

bool matches(const AVal& value, const char* text) {
    const std::size_t n = std::strlen(text);
    return value.av_len >= 0 && static_cast<std::size_t>(value.av_len) == n &&
           (n == 0 || std::memcmp(value.av_val, text, n) == 0);
}

// Bounded copy: a string that does not fit with its terminator is refused, never cut.
bool copyInto(std::array<char, CallSession::kStringBufferSize>& buffer, std::string_view s) {
    if (s.size() >= buffer.size()) return false;
    std::memcpy(buffer.data(), s.data(), s.size());
    buffer[s.size()] = '\0';
    return true;
}

// AMF numbers are doubles; a stream id or transaction id outside int's range reads as 0.
int toInt(double d) {
    if (!(d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX))) return 0;
    return static_cast<int>(d);
}

void libraryLog(int level, const char* format, va_list args) {
    if (level > RTMP_LOGCRIT) return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    core::logError(std::string("rtmp: ") + line);
}

// Once per process: only the library's critical messages, routed to our log; writes to a socket
// the peer has closed must fail with EPIPE rather than end the process (the library sends without
// MSG_NOSIGNAL).
void prepareLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        RTMP_LogSetLevel(RTMP_LOGCRIT);
        RTMP_LogSetCallback(libraryLog);
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(SIGPIPE, SIG_IGN);
        }
    });
}

// Writes an AMF0 command body: name, transaction id, null, then the arguments.
class CommandWriter {
public:
    CommandWriter(char* begin, char* end) : start_(begin), pos_(begin), end_(end) {}

    CommandWriter& string(const AVal& v) { return put(pos_ ? AMF_EncodeString(pos_, end_, &v) : nullptr); }
    CommandWriter& number(double d) { return put(pos_ ? AMF_EncodeNumber(pos_, end_, d) : nullptr); }
    CommandWriter& null() { return byte(AMF_NULL); }
    CommandWriter& objectStart() { return byte(AMF_OBJECT); }
    CommandWriter& objectEnd() { return byte(0).byte(0).byte(AMF_OBJECT_END); }
    CommandWriter& named(const char* name, const AVal& v) {
        AVal n = av(name);
        return put(pos_ ? AMF_EncodeNamedString(pos_, end_, &n, &v) : nullptr);
    }
    CommandWriter& named(const char* name, double d) {
        AVal n = av(name);
        return put(pos_ ? AMF_EncodeNamedNumber(pos_, end_, &n, d) : nullptr);
    }
    CommandWriter& named(const char* name, bool b) {
        AVal n = av(name);
        return put(pos_ ? AMF_EncodeNamedBoolean(pos_, end_, &n, b) : nullptr);
    }

    bool ok() const { return pos_ != nullptr; }
    char* body() const { return start_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(pos_ - start_); }

private:
    CommandWriter& put(char* next) {
        pos_ = next;
        return *this;
    }
    CommandWriter& byte(int b) {
        if (pos_ && pos_ < end_) {
            *pos_++ = static_cast<char>(b);
        } else {
            pos_ = nullptr;
        }
        return *this;
    }

    char* start_;
    char* pos_;
    char* end_;
};

RTMPPacket makePacket(int channel, std::uint8_t headerType, std::uint8_t type, int streamId, char* body,
                      std::uint32_t size) {
    RTMPPacket p{};
    p.m_nChannel = channel;
    p.m_headerType = headerType;
    p.m_packetType = type;
    p.m_nTimeStamp = 0;
    p.m_nInfoField2 = streamId;
    p.m_hasAbsTimestamp = 0;
    p.m_body = body;
    p.m_nBodySize = size;
    return p;
}

}  // namespace

CallSession::CallSession() : videoBuffer_(kVideoBufferSize) {
    prepareLibrary();
    RTMP_Init(&out_);
    RTMP_Init(&in_);
}

CallSession::~CallSession() {
    close();
    waitForThreads();
    // A thread still unjoined here is the one running this destructor: it held the session to
    // the end of its work and lets it go as it finishes, with nothing of the session left to
    // touch. It cannot join itself, and a joinable thread must not be destroyed.
    if (receiveThread_.joinable()) receiveThread_.detach();
    if (sendThread_.joinable()) sendThread_.detach();
}

void CallSession::setDelegate(std::weak_ptr<CallSessionDelegate> delegate) { delegate_ = std::move(delegate); }

void CallSession::connectToServerWithParamsAndSubscribePath(std::string_view serverUrl,
                                                            const std::vector<std::string>& params,
                                                            std::string_view subscribePath) {
    // The previous call's threads end once its connection is shut; the record is then ours again.
    if (receiveThread_.joinable() || sendThread_.joinable()) {
        close();
        waitForThreads();
    }
    {
        std::lock_guard lock(queueMutex_);
        sendQueue_.clear();
    }
    interrupted_ = false;

    RTMP_Init(&out_);
    RTMP_Init(&in_);
    {
        std::lock_guard lock(socketLock_);
        socket_ = -1;
    }
    accepted_ = false;
    {
        std::lock_guard lock(sendLock_);
        connected_ = false;
        publishStreamId_ = 0;
        playStreamId_ = 0;
        playPath_[0] = '\0';
    }
    {
        std::lock_guard lock(closeMutex_);
        closing_ = false;
    }

    if (params.size() != 2 || !copyInto(serverUrl_, serverUrl) || !copyInto(publishPath_, subscribePath) ||
        !copyInto(params_[0], params[0]) || !copyInto(params_[1], params[1])) {
        core::logError("call session: the call's server, stream or parameters do not fit; not connecting");
        failConnect();
        return;
    }

    int protocol = RTMP_PROTOCOL_UNDEFINED;
    AVal host{}, playPathInUrl{}, app{};
    unsigned int port = 0;
    const int parsed = RTMP_ParseURL(serverUrl_.data(), &protocol, &host, &port, &playPathInUrl, &app);
    std::free(playPathInUrl.av_val);  // a play path inside the URL is not used
    // The session reads and writes the socket itself, so only plain RTMP is spoken (the parser
    // takes an unknown scheme for RTMP, hence the scheme test).
    if (!parsed || protocol != RTMP_PROTOCOL_RTMP || host.av_len <= 0 || strncasecmp(serverUrl_.data(), "rtmp://", 7) != 0) {
        core::logError("call session: unusable server URL " + core::redactUrl(serverUrl_.data()));
        failConnect();
        return;
    }

    AVal empty{};
    AVal tcUrl = avalOf(serverUrl_);
    AVal publishPath = avalOf(publishPath_);
    AVal flashVersion = av(kFlashVersion);
    RTMP_SetupStream(&out_, protocol, &host, port, &empty, &publishPath, &tcUrl, &empty, &empty, &app, &empty,
                     nullptr, 0, &flashVersion, &empty, &empty, 0, 0, 1, kReceiveTimeoutSeconds);
    out_.m_fAudioCodecs = kAudioCodecs;
    out_.m_fVideoCodecs = kVideoCodecs;
    RTMP_EnableWrite(&out_);
    timeBase_ = RTMP_GetTime();
    host_.assign(host.av_val, static_cast<std::size_t>(host.av_len));
    port_ = out_.Link.port;

    if (!buildConnectPacket()) {
        core::logError("call session: the connect command does not fit");
        failConnect();
        return;
    }

    try {
        receiveThread_ = std::thread([this, self = weak_from_this().lock()] { callReceiveThread(); });
    } catch (const std::system_error& e) {
        core::logError(std::string("call session: cannot start the receive thread: ") + e.what());
        failConnect();
    }
}

bool CallSession::buildConnectPacket() {
    connectBuffer_.assign(kHeaderRoom + 5 * kStringBufferSize + 512, '\0');
    CommandWriter w(connectBuffer_.data() + kHeaderRoom, connectBuffer_.data() + connectBuffer_.size());
    AVal app = out_.Link.app.av_val ? out_.Link.app : av("");
    w.string(av("connect"))
        .number(++out_.m_numInvokes)
        .objectStart()
        .named("app", app)
        .named("type", av("nonprivate"))
        .named("flashVer", out_.Link.flashVer)
        .named("tcUrl", out_.Link.tcUrl)
        .named("fpad", false)
        .named("capabilities", 15.0)
        .named("audioCodecs", out_.m_fAudioCodecs)
        .named("videoCodecs", out_.m_fVideoCodecs)
        .named("videoFunction", 1.0)
        .objectEnd()
        .string(avalOf(params_[0]))
        .string(avalOf(params_[1]));
    connectPacket_ = makePacket(kCommandChannel, RTMP_PACKET_SIZE_LARGE, RTMP_PACKET_TYPE_INVOKE, 0, w.body(), w.size());
    return w.ok();
}

void CallSession::failConnect() {
    close();
    report(Outcome::Failed);
}

bool CallSession::startPlayStream(std::string_view streamName) {
    bool fits = true;
    bool sent = false;
    {
        std::lock_guard lock(sendLock_);
        fits = copyInto(playPath_, streamName);
        if (fits && writableLocked()) sent = sendCreateStreamLocked();
    }
    if (!fits) {
        core::logError("call session: the peer's stream name does not fit; ending the call");
        failConnect();
    }
    return sent;
}

void CallSession::startSendThread() {
    if (sendThread_.joinable()) {
        core::logWarning("call session: the send thread already runs");
        return;
    }
    try {
        sendThread_ = std::thread([this, self = weak_from_this().lock()] { callSendThread(); });
    } catch (const std::system_error& e) {
        core::logError(std::string("call session: cannot start the send thread: ") + e.what());
    }
}

void CallSession::close() {
    {
        std::lock_guard lock(closeMutex_);
        if (closing_) return;
        closing_ = true;
    }
    {
        // A write the server does not take holds the send lock as long as it blocks, which may be
        // for ever: after a short wait the connection is cut under it.
        std::unique_lock lock(sendLock_, std::defer_lock);
        if (!lock.try_lock_for(kCloseWait)) {
            core::logWarning("call session: the server takes no more; ending the call without its goodbye");
            shutdownSocket();
            lock.lock();
        }
        if (writableLocked() && publishStreamId_ >= 1) {
            const int streamId = publishStreamId_;
            publishStreamId_ = 0;
            if ((out_.Link.protocol & RTMP_FEATURE_WRITE) && roomToSendLocked()) {
                sendFCUnpublishLocked();
                sendDeleteStreamLocked(streamId);
            }
        }
        // Wakes the receive thread's blocked read; it frees the reading state itself.
        shutdownSocket();
        if (connected_) {
            RTMP_Close(&out_);
            connected_ = false;
        }
        publishStreamId_ = -1;
        playStreamId_ = -1;
    }
    wakeSendThread();
}

void CallSession::shutdownSocket() {
    std::lock_guard lock(socketLock_);
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

// Whether a short message goes into the socket without waiting for the server to read.
bool CallSession::roomToSendLocked() const {
    pollfd p{out_.m_sb.sb_socket, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0 && (p.revents & (POLLERR | POLLHUP)) == 0;
}

void CallSession::waitForThreads() {
    const auto self = std::this_thread::get_id();
    if (receiveThread_.joinable() && receiveThread_.get_id() != self) receiveThread_.join();
    if (sendThread_.joinable() && sendThread_.get_id() != self) sendThread_.join();
}

void CallSession::setInterrupted(bool interrupted) {
    interrupted_ = interrupted;
    if (interrupted) wakeSendThread();
}

void CallSession::wakeSendThread() {
    { std::lock_guard lock(queueMutex_); }
    queueCv_.notify_all();
}

int CallSession::publishStreamId() const {
    std::lock_guard lock(sendLock_);
    return publishStreamId_;
}

int CallSession::playStreamId() const {
    std::lock_guard lock(sendLock_);
    return playStreamId_;
}

void CallSession::queueBody(const std::uint8_t* body, std::size_t size) {
    if (size == 0) return;  // without its first byte a body has no kind
    {
        std::lock_guard lock(queueMutex_);
        sendQueue_.emplace_back(body, body + size);
        while (sendQueue_.size() > kSendQueueLimit) sendQueue_.pop_front();
    }
    queueCv_.notify_one();
}

void CallSession::report(Outcome outcome) {
    core::RunLoop::main().post([delegate = delegate_, outcome] {
        auto d = delegate.lock();
        if (!d) return;
        switch (outcome) {
            case Outcome::Connected: d->rtmpDidConnected(); break;
            case Outcome::Failed: d->rtmpConnectFailed(); break;
            case Outcome::Terminated: d->hangupCallTerminated(); break;
        }
    });
}

// ---- receive thread ----

void CallSession::ownerGone() {
    // Nobody hears this call any more: end it rather than read a server's stream forever.
    setInterrupted(true);
    close();
}

void CallSession::callReceiveThread() {
    // The call is connected only once the server takes the connect command: a server that
    // answers the handshake and then nothing, or garbage, never connected it.
    const bool connected = connectStream();
    if (!connected) close();
    else readPackets();
    {
        std::lock_guard lock(sendLock_);
        // Before connected_ the writing half is still this thread's to free.
        if (!connected_) RTMP_Close(&out_);
    }
    {
        std::lock_guard lock(socketLock_);
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    RTMP_Close(&in_);
    report(accepted_ ? Outcome::Terminated : Outcome::Failed);
}

bool CallSession::connectStream() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port_);
    if (getaddrinfo(host_.c_str(), service.c_str(), &hints, &list) != 0 || !list) {
        core::logError("call session: cannot resolve the call server");
        return false;
    }
    int fd = -1;
    for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) {
        const int s = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (s < 0) continue;
        {
            std::lock_guard lock(socketLock_);
            if (closing_) {
                ::close(s);
                break;
            }
            socket_ = s;
        }
        if (::connect(s, ai->ai_addr, ai->ai_addrlen) == 0) {
            fd = s;
        } else {
            std::lock_guard lock(socketLock_);
            ::close(s);
            socket_ = -1;
        }
    }
    freeaddrinfo(list);
    if (fd < 0) {
        core::logError("call session: cannot connect to the call server");
        return false;
    }

    timeval timeout{kReceiveTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    {
        std::lock_guard lock(sendLock_);
        if (closing_) return false;
        // The library closes its descriptor whenever a read or write fails; with duplicates that
        // never closes the one a shutdown from another thread acts on.
        out_.m_sb.sb_socket = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        in_.m_sb.sb_socket = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (out_.m_sb.sb_socket < 0 || in_.m_sb.sb_socket < 0) return false;
    }

    // Handshake, then our own connect command, queued as a pending call.
    if (!RTMP_Connect1(&out_, &connectPacket_)) {
        core::logError("call session: handshake or connect command failed");
        return false;
    }
    // Whatever the handshake read past its end belongs to the reading half.
    if (out_.m_sb.sb_size > 0) {
        std::memcpy(in_.m_sb.sb_buf, out_.m_sb.sb_start, static_cast<std::size_t>(out_.m_sb.sb_size));
        in_.m_sb.sb_start = in_.m_sb.sb_buf;
        in_.m_sb.sb_size = out_.m_sb.sb_size;
        out_.m_sb.sb_size = 0;
    }
    std::lock_guard lock(sendLock_);
    if (closing_ || !RTMP_IsConnected(&out_)) return false;
    connected_ = true;
    return true;
}

void CallSession::readPackets() {
    RtmpChunkReader reader;
    // Whatever the handshake read past its end is the first of the stream.
    if (in_.m_sb.sb_size > 0) {
        reader.push(reinterpret_cast<const std::uint8_t*>(in_.m_sb.sb_start), static_cast<std::size_t>(in_.m_sb.sb_size));
        in_.m_sb.sb_size = 0;
    }
    std::vector<std::uint8_t> buffer(16384);
    RtmpChunkReader::Message message;
    while (!interrupted_ && !closing_) {
        const auto result = reader.next(message);
        if (result == RtmpChunkReader::Result::Message) {
            dispatch(message);
            continue;
        }
        if (result == RtmpChunkReader::Result::Error) {
            core::logError("call session: the server broke the chunk stream; closing");
            break;
        }
        const ssize_t n = ::recv(in_.m_sb.sb_socket, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the end of the stream, the receive timeout or a close
        // The count the acknowledgements carry wraps at 32 bits, as the protocol's does.
        in_.m_nBytesIn = static_cast<int>(static_cast<std::uint32_t>(in_.m_nBytesIn) + static_cast<std::uint32_t>(n));
        reader.push(buffer.data(), static_cast<std::size_t>(n));
        acknowledgeBytesRead();
    }
}

void CallSession::dispatch(RtmpChunkReader::Message& message) {
    const std::uint8_t* body = message.body.data();
    const std::size_t size = message.body.size();
    if (size == 0) return;
    RTMPPacket packet{};
    packet.m_headerType = RTMP_PACKET_SIZE_LARGE;
    packet.m_packetType = message.type;
    packet.m_nChannel = static_cast<int>(message.chunkStream);
    packet.m_nTimeStamp = message.timestamp;
    packet.m_nInfoField2 = static_cast<std::int32_t>(message.streamId);
    packet.m_nBodySize = static_cast<std::uint32_t>(size);
    packet.m_nBytesRead = packet.m_nBodySize;
    packet.m_body = reinterpret_cast<char*>(message.body.data());
    switch (message.type) {
        case RTMP_PACKET_TYPE_AUDIO:
            if (auto d = delegate_.lock()) d->callDidReceiveAudio(body + 1, size - 1);
            else ownerGone();
            return;
        case RTMP_PACKET_TYPE_VIDEO:
            if (auto d = delegate_.lock()) d->callDidReceiveVideo(body + 1, size - 1);
            else ownerGone();
            return;
        case RTMP_PACKET_TYPE_INVOKE:
            handleCommand(packet, packet.m_body, size);
            return;
        case RTMP_PACKET_TYPE_FLEX_MESSAGE:
            handleCommand(packet, packet.m_body + 1, size - 1);
            return;
        case RTMP_PACKET_TYPE_CONTROL:  // ping answers write; every event carries at least 4 bytes
            if (size >= 6) passToLibrary(packet);
            return;
        case RTMP_PACKET_TYPE_CHUNK_SIZE:
        case RTMP_PACKET_TYPE_BYTES_READ_REPORT:
        case RTMP_PACKET_TYPE_SERVER_BW:
        case RTMP_PACKET_TYPE_CLIENT_BW:
            // The reading half's own state; the library reads their first four bytes unchecked.
            if (size >= 4) RTMP_ClientPacket(&in_, &packet);
            return;
        default:  // metadata, shared objects, aggregates, AMF3 data, aborts and unknown types
            return;
    }
}

void CallSession::passToLibrary(RTMPPacket& packet) {
    bool closedByLibrary = false;
    {
        std::lock_guard lock(sendLock_);
        if (!writableLocked()) return;
        RTMP_ClientPacket(&out_, &packet);
        closedByLibrary = !RTMP_IsConnected(&out_);
    }
    if (closedByLibrary) close();
}

void CallSession::handleCommand(RTMPPacket& packet, const char* body, std::size_t size) {
    if (size == 0 || static_cast<std::uint8_t>(body[0]) != AMF_STRING) return;
    if (!isPlainAmf0(reinterpret_cast<const std::uint8_t*>(body), size)) {
        core::logWarning("call session: undecodable command from the server");
        return;
    }
    AMFObject command;
    if (AMF_Decode(&command, body, static_cast<int>(size), FALSE) < 0) {
        // The library keeps what it read before the fault in the object: free it too.
        AMF_Reset(&command);
        core::logWarning("call session: undecodable command from the server");
        return;
    }
    AVal method{};
    AMFProp_GetString(AMF_GetProp(&command, nullptr, 0), &method);
    const int transactionId = toInt(AMFProp_GetNumber(AMF_GetProp(&command, nullptr, 1)));

    enum class Action { Library, Handled, Close } action = Action::Library;
    if (matches(method, "_result")) {
        std::lock_guard lock(sendLock_);
        if (writableLocked()) handleResultLocked(command, transactionId);
        action = Action::Handled;
    } else if (matches(method, "close") || matches(method, "onFCUnsubscribe")) {
        action = Action::Close;
    } else if (matches(method, "onStatus")) {
        AMFObject info;
        AMFProp_GetObject(AMF_GetProp(&command, nullptr, 3), &info);
        AVal codeName = av("code");
        AVal code{};
        AMFProp_GetString(AMF_GetProp(&info, &codeName, -1), &code);
        if (matches(code, "NetStream.Failed") || matches(code, "NetStream.Play.Failed") ||
            matches(code, "NetStream.Play.StreamNotFound") || matches(code, "NetConnection.Connect.InvalidApp")) {
            core::logError("call session: the server refused the stream; closing");
            std::lock_guard lock(sendLock_);
            publishStreamId_ = -1;
            action = Action::Close;
        } else if (matches(code, "NetStream.Play.Complete") || matches(code, "NetStream.Play.Stop") ||
                   matches(code, "NetStream.Play.UnpublishNotify")) {
            action = Action::Close;
        }
    }
    AMF_Reset(&command);

    if (action == Action::Close) {
        close();
    } else if (action == Action::Library) {
        passToLibrary(packet);
    }
}

void CallSession::handleResultLocked(AMFObject& answer, int transactionId) {
    int index = -1;
    for (int i = 0; i < out_.m_numCalls; ++i) {
        if (out_.m_methodCalls[i].num == transactionId) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        core::logWarning("call session: an answer matches no pending call");
        return;
    }
    const AVal& name = out_.m_methodCalls[index].name;
    const std::string method(name.av_val, static_cast<std::size_t>(name.av_len));
    RTMP_DropRequest(&out_, index, TRUE);

    if (method == "connect") {
        sendChunkSizeLocked(kOutgoingChunkSize);
        sendFCPublishLocked();
        sendCreateStreamLocked();
        if (!accepted_) {
            accepted_ = true;
            report(Outcome::Connected);
        }
    } else if (method == "createStream") {
        // Whichever answer comes first creates the publish stream.
        const int streamId = toInt(AMFProp_GetNumber(AMF_GetProp(&answer, nullptr, 3)));
        if (publishStreamId_ == 0 || publishStreamId_ == -1) {
            publishStreamId_ = streamId;
            sendPublishLocked();
        } else {
            playStreamId_ = streamId;
            sendPlayLocked();
            RTMP_SendCtrl(&out_, kSetBufferLength, static_cast<unsigned int>(publishStreamId_),
                          static_cast<unsigned int>(out_.m_nBufferMS));
        }
    } else if (method == "publish" || method == "play") {
        out_.m_bPlaying = TRUE;
    }
}

void CallSession::acknowledgeBytesRead() {
    // The reading half never writes, so the acknowledgement the library would send from inside
    // its read goes out here, through the send lock.
    const auto read = static_cast<std::uint32_t>(in_.m_nBytesIn);
    const auto sent = static_cast<std::uint32_t>(in_.m_nBytesInSent);
    if (read - sent <= static_cast<std::uint32_t>(in_.m_nClientBW) / 10) return;
    std::lock_guard lock(sendLock_);
    if (!writableLocked()) return;
    char* body = commandBuffer_.data() + kHeaderRoom;
    AMF_EncodeInt32(body, body + 4, in_.m_nBytesIn);
    RTMPPacket p = makePacket(kControlChannel, RTMP_PACKET_SIZE_MEDIUM, RTMP_PACKET_TYPE_BYTES_READ_REPORT, 0, body, 4);
    RTMP_SendPacket(&out_, &p, FALSE);
    in_.m_nBytesInSent = in_.m_nBytesIn;
}

// ---- send thread ----

void CallSession::callSendThread() {
    if (interrupted_) return;
    std::vector<std::uint8_t> body;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queueCv_.wait(lock, [this] { return !sendQueue_.empty() || interrupted_ || closing_; });
            if (interrupted_ || closing_) return;
            body = std::move(sendQueue_.front());
            sendQueue_.pop_front();
        }
        if (body[0] == kAudioMarker) {
            SendCallAudio(body.data(), body.size());
        } else {
            SendCallVideo(body.data(), body.size());
        }
    }
}

bool CallSession::SendCallAudio(const std::uint8_t* body, std::size_t size) {
    return sendMedia(RTMP_PACKET_TYPE_AUDIO, audioBuffer_.data(), kAudioBodyLimit, body, size);
}

bool CallSession::SendCallVideo(const std::uint8_t* body, std::size_t size) {
    return sendMedia(RTMP_PACKET_TYPE_VIDEO, videoBuffer_.data(), kVideoBodyLimit, body, size);
}

bool CallSession::sendMedia(std::uint8_t type, char* buffer, std::size_t limit, const std::uint8_t* body,
                            std::size_t size) {
    if (size > limit) {
        core::logWarning(type == RTMP_PACKET_TYPE_AUDIO ? "call session: dropping an audio message over its limit"
                                                        : "call session: dropping a video message over its limit");
        return false;
    }
    std::lock_guard lock(sendLock_);
    if (!writableLocked()) return false;
    if (size > 0) std::memcpy(buffer + kHeaderRoom, body, size);
    // A medium header: the message joins the stream of the last full header on its chunk
    // stream, the publish command's.
    RTMPPacket p = makePacket(kMediaChannel, RTMP_PACKET_SIZE_MEDIUM, type, publishStreamId_, buffer + kHeaderRoom,
                              static_cast<std::uint32_t>(size));
    p.m_nTimeStamp = RTMP_GetTime() - timeBase_;
    return RTMP_SendPacket(&out_, &p, FALSE);
}

bool CallSession::SendChunkSize(int size) {
    std::lock_guard lock(sendLock_);
    return writableLocked() && sendChunkSizeLocked(size);
}

// ---- writes (under sendLock_) ----

bool CallSession::writableLocked() const { return connected_ && RTMP_IsConnected(const_cast<RTMP*>(&out_)); }

bool CallSession::sendChunkSizeLocked(int size) {
    char* body = commandBuffer_.data() + kHeaderRoom;
    AMF_EncodeInt32(body, body + 4, size);
    RTMPPacket p = makePacket(kControlChannel, RTMP_PACKET_SIZE_MEDIUM, RTMP_PACKET_TYPE_CHUNK_SIZE, 0, body, 4);
    if (!RTMP_SendPacket(&out_, &p, FALSE)) return false;
    out_.m_outChunkSize = size;
    return true;
}

namespace {

// The command's name, the next transaction id (the library's counter, so that its pending-call
// list stays in step) and the null command object.
template <std::size_t N>
CommandWriter startCommand(std::array<char, N>& buffer, RTMP& r, const char* name) {
    CommandWriter w(buffer.data() + CallSession::kHeaderRoom, buffer.data() + buffer.size());
    w.string(av(name)).number(++r.m_numInvokes).null();
    return w;
}

bool sendCommand(RTMP& r, const CommandWriter& w, int channel, std::uint8_t headerType, int streamId, bool queue) {
    if (!w.ok()) return false;
    RTMPPacket p = makePacket(channel, headerType, RTMP_PACKET_TYPE_INVOKE, streamId, w.body(), w.size());
    return RTMP_SendPacket(&r, &p, queue ? TRUE : FALSE);
}

}  // namespace

bool CallSession::sendCreateStreamLocked() {
    auto w = startCommand(commandBuffer_, out_, "createStream");
    return sendCommand(out_, w, kCommandChannel, RTMP_PACKET_SIZE_MEDIUM, 0, true);
}

bool CallSession::sendFCPublishLocked() {
    auto w = startCommand(commandBuffer_, out_, "FCPublish");
    w.string(out_.Link.playpath);
    return sendCommand(out_, w, kCommandChannel, RTMP_PACKET_SIZE_MEDIUM, 0, false);
}

bool CallSession::sendFCUnpublishLocked() {
    auto w = startCommand(commandBuffer_, out_, "FCUnpublish");
    w.string(out_.Link.playpath);
    return sendCommand(out_, w, kCommandChannel, RTMP_PACKET_SIZE_MEDIUM, 0, false);
}

bool CallSession::sendDeleteStreamLocked(int streamId) {
    auto w = startCommand(commandBuffer_, out_, "deleteStream");
    w.number(streamId);
    return sendCommand(out_, w, kCommandChannel, RTMP_PACKET_SIZE_MEDIUM, 0, false);
}

bool CallSession::sendPublishLocked() {
    auto w = startCommand(commandBuffer_, out_, "publish");
    w.string(out_.Link.playpath).string(av("live"));
    return sendCommand(out_, w, kMediaChannel, RTMP_PACKET_SIZE_LARGE, publishStreamId_, true);
}

bool CallSession::sendPlayLocked() {
    auto w = startCommand(commandBuffer_, out_, "play");
    w.string(avalOf(playPath_)).number(-1000.0);  // live: from now on, no duration
    return sendCommand(out_, w, kPlayChannel, RTMP_PACKET_SIZE_LARGE, playStreamId_, true);
}
