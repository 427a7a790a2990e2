// libFuzzer entry: bytes as what a call server sends once the handshake is done. A loopback
// server answers the handshake, writes the bytes and hangs up; a real call session reads them
// (chunk headers, commands and their answers, control messages, audio and video messages)
// until the end of the stream, and every video message goes through the call's video decoder.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calls/CallSession.h"
#include "calls/CallVideoCodec.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

namespace {

constexpr std::size_t kHandshakePart = 1536;

bool readExactly(int fd, std::size_t count) {
    std::vector<char> buffer(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer.data() + got, count - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// One listening socket for the whole run.
struct Listener {
    int fd = -1;
    int port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) __builtin_trap();
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
};

// Answers the handshake with a plain S0, S1 and S2 (the client's C1 echoed), then the bytes.
void serve(int listener, const std::uint8_t* data, std::size_t size) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::vector<std::uint8_t> c0c1(1 + kHandshakePart);
    std::size_t got = 0;
    while (got < c0c1.size()) {
        const ssize_t n = ::read(fd, c0c1.data() + got, c0c1.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == c0c1.size()) {
        std::vector<std::uint8_t> reply(1 + 2 * kHandshakePart, 0);
        reply[0] = 3;
        std::memcpy(reply.data() + 1 + kHandshakePart, c0c1.data() + 1, kHandshakePart);
        writeAll(fd, reply.data(), reply.size());
        if (readExactly(fd, kHandshakePart)) writeAll(fd, data, size);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

class VideoDecodingDelegate : public CallSessionDelegate {
public:
    void rtmpDidConnected() override {}
    void rtmpConnectFailed() override {}
    void hangupCallTerminated() override {}
    void callDidReceiveAudio(const std::uint8_t*, std::size_t) override {}
    void callDidReceiveVideo(const std::uint8_t* data, std::size_t size) override { (void)decoder.decode(data, size); }
    CallVideoDecoder decoder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Listener listener;
    // Every broken stream is logged: at fuzzing rates that is only noise.
    static const bool quiet = (core::setLogSink([](core::LogLevel, const std::string&) {}), true);
    (void)quiet;
    static auto delegate = std::make_shared<VideoDecodingDelegate>();
    std::thread server(serve, listener.fd, data, size);
    {
        auto session = std::make_shared<CallSession>();
        session->setDelegate(delegate);
        session->connectToServerWithParamsAndSubscribePath(
            "rtmp://127.0.0.1:" + std::to_string(listener.port) + "/call", {"caller", "key"}, "stream");
        session->waitForThreads();
        session->close();
    }
    server.join();
    // The outcomes were posted to the main loop: deliver them so that nothing piles up.
    core::RunLoop::main().runOnce(0);
    return 0;
}
