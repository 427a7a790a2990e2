#include "tests/audio/support/RelayTestSupport.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

namespace relaytest {

std::string makeTrack(std::size_t size, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

struct UpstreamServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::string lastHost;
};

UpstreamServer::UpstreamServer() : impl_(std::make_unique<Impl>()) {
    impl_->server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        ++requests_;
        std::lock_guard lock(impl_->mutex);
        impl_->lastHost = req.get_header_value("Host");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    impl_->server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Not Found</body></html>", "text/html");
    });
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("upstream bind failed");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

UpstreamServer::~UpstreamServer() {
    impl_->server.stop();
    impl_->thread.join();
}

void UpstreamServer::addTrack(const std::string& path, std::string body) {
    auto shared = std::make_shared<std::string>(std::move(body));
    impl_->server.Get(path, [shared](const httplib::Request&, httplib::Response& res) {
        res.set_content(*shared, "audio/mpeg");
    });
}

std::string UpstreamServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string UpstreamServer::lastHost() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastHost;
}

RawUpstream::RawUpstream(std::string answer) : answer_(std::move(answer)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listenFd_, 4) != 0)
        throw std::runtime_error("raw upstream bind failed");
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
        pollfd p{listenFd_, POLLIN, 0};
        while (!stop_ && ::poll(&p, 1, 50) == 0) {
        }
        if (stop_) return;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) return;
        std::string got;
        char buf[4096];
        pollfd c{fd, POLLIN, 0};
        bool answered = false;
        while (!stop_) {
            if (::poll(&c, 1, 50) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
            {
                std::lock_guard lock(mutex_);
                received_ = got;
            }
            if (!answered && got.find("\r\n\r\n") != std::string::npos) {
                ::send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
                answered = true;
            }
        }
        ::close(fd);
    });
}

RawUpstream::~RawUpstream() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

std::string RawUpstream::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

namespace {

struct Sink {
    FetchResult result;
    bool keepBody;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Sink*>(user);
    if (r->keepBody) r->result.body.append(data, size * count);
    r->result.bytes += size * count;
    return size * count;
}

}  // namespace

FetchResult fetch(const std::string& url, const std::string& range, long timeoutMs, bool keepBody) {
    Sink sink{FetchResult{}, keepBody};
    FetchResult& r = sink.result;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    if (!range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    r.curlCode = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_off_t t = 0;
    curl_easy_getinfo(curl, CURLINFO_STARTTRANSFER_TIME_T, &t);
    r.startTransferSeconds = static_cast<double>(t) / 1e6;
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &t);
    r.totalSeconds = static_cast<double>(t) / 1e6;
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace relaytest
