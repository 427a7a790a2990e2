// The relay against a direct download, both from a loopback upstream to curl: throughput of a
// 64 MiB body (cached on the way, as in a real play) and time to the first body byte.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/AVPlayerCacheLayer.h"
#include "platform/core/RunLoop.h"
#include "tests/audio/support/RelayTestSupport.h"

namespace {

constexpr std::size_t kBigTrack = 64u << 20;
constexpr std::size_t kSmallTrack = 16u << 10;

// A plain loopback host that answers each connection with one whole "audio/mpeg" body in large
// writes, so the host is never what limits the measurement.
class FastUpstream {
public:
    FastUpstream() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(listenFd_, 16);
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FastUpstream() {
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
    }
    void addTrack(const std::string& path, std::string body) { tracks_[path] = std::move(body); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            auto start = request.find(' ') + 1;
            auto it = tracks_.find(request.substr(start, request.find(' ', start) - start));
            const std::string& body = it == tracks_.end() ? empty_ : it->second;
            const char* type = request.compare(start, 5, "/raw/") == 0 ? "application/octet-stream" : "audio/mpeg";
            std::string head = std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + type + "\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            for (std::size_t sent = 0; sent < body.size();) {
                ssize_t n = ::send(fd, body.data() + sent, std::min<std::size_t>(body.size() - sent, 1 << 20), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::map<std::string, std::string> tracks_;
    std::string empty_;
    std::thread thread_;
};

struct World {
    std::filesystem::path folder;
    FastUpstream upstream;
    std::shared_ptr<AVPlayerCacheLayer> relay;
    std::int64_t counter = 0;

    World() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tamor-bench-XXXXXX").string();
        folder = mkdtemp(tmpl.data());
        upstream.addTrack("/big.mp3", relaytest::makeTrack(kBigTrack));
        upstream.addTrack("/raw/big.bin", relaytest::makeTrack(kBigTrack));
        upstream.addTrack("/small.mp3", relaytest::makeTrack(kSmallTrack, 2));
        relay = std::make_shared<AVPlayerCacheLayer>(folder);
        relaytest::startRelay(*relay);
    }
    ~World() {
        relay->stopProxyLayer();
        std::filesystem::remove_all(folder);
    }
    std::string url(const std::string& path, bool viaRelay) {
        if (!viaRelay) return upstream.url(path);
        // Each fetch is a new play, so each one fills and moves a cache file.
        return relay->loopbackURL(upstream.url(path), "1", "1", ++counter);
    }
};

World& world() {
    static World w;
    return w;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fetchLoop(benchmark::State& state, const char* path, std::size_t size, bool viaRelay) {
    std::vector<double> firstByte;
    for (auto _ : state) {
        auto r = relaytest::fetch(world().url(path, viaRelay), {}, 60000, false);
        if (r.curlCode != 0 || r.bytes != size) state.SkipWithError("fetch failed");
        firstByte.push_back(r.startTransferSeconds * 1e3);
        core::RunLoop::main().runOnce(0);  // deliver the relay's notifications
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["first_byte_ms_median"] = median(firstByte);
}

void BM_Direct64MiB(benchmark::State& s) { fetchLoop(s, "/big.mp3", kBigTrack, false); }
void BM_Relay64MiB(benchmark::State& s) { fetchLoop(s, "/big.mp3", kBigTrack, true); }
// The same body in a type the relay does not cache: the cost of relaying alone.
void BM_RelayUncached64MiB(benchmark::State& s) { fetchLoop(s, "/raw/big.bin", kBigTrack, true); }
void BM_DirectFirstByte(benchmark::State& s) { fetchLoop(s, "/small.mp3", kSmallTrack, false); }
void BM_RelayFirstByte(benchmark::State& s) { fetchLoop(s, "/small.mp3", kSmallTrack, true); }

BENCHMARK(BM_Direct64MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Relay64MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RelayUncached64MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DirectFirstByte)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_RelayFirstByte)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    core::RunLoop::bindMainToCurrentThread();
    benchmark::Initialize(&argc, argv);
    world();  // the tracks are made before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
