// Download and upload through the transport against a loopback server.
//
// Download: a 64 MiB body through TamorHTTPRequestOperation (collected in memory), and the same
// body through the curl command line (to /dev/null); the ratio of their throughputs is printed
// at the end. Upload: a 256 MiB file as a multipart body; the process's peak resident memory
// above what it held just before is printed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include "SDK/transport/TamorHTTPClient.h"
#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "platform/net/Url.h"
#include "tests/platform/net/LoopbackServer.h"

namespace {

constexpr std::size_t kDownloadSize = 64u << 20;
constexpr std::size_t kUploadSize = 256u << 20;

struct Fixture {
    testsupport::LoopbackServer server;
    std::string body;
    std::atomic<std::size_t> uploaded{0};

    Fixture() : body(kDownloadSize, '\0') {
        for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 131 + (i >> 12));
        server.http.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(body.data() + offset, std::min<size_t>(length, 1u << 20));
                                     });
        });
        server.http.Post("/upload", [this](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
            std::size_t total = 0;
            reader([](const httplib::MultipartFormData&) { return true; },
                   [&](const char*, size_t n) {
                       total += n;
                       return true;
                   });
            uploaded = total;
            res.set_content("{}", "application/json");
        });
        server.start();
    }
    static Fixture& shared() {
        static Fixture f;
        return f;
    }
};

// Runs the operation to its end on this (non-main) thread.
void runToEnd(const TamorHTTPRequestOperation::Ptr& op) {
    std::promise<void> finished;
    op->addObserver([&](net::Operation& o, const std::string& key, bool prior) {
        if (!prior && key == "isFinished" && o.isFinished()) finished.set_value();
    });
    op->start();
    finished.get_future().wait();
}

double bestOperationSeconds = 0, bestCurlSeconds = 0;
long uploadPeakKiB = -1;

void keepBest(double& best, double seconds) {
    if (best == 0 || seconds < best) best = seconds;
}

void BM_DownloadOperation(benchmark::State& state) {
    auto& f = Fixture::shared();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(f.server.url("/big")));
        runToEnd(op);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!op->responseData() || op->responseData()->size() != kDownloadSize) state.SkipWithError("short body");
        keepBest(bestOperationSeconds, seconds);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}
BENCHMARK(BM_DownloadOperation)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_DownloadCurlCommandLine(benchmark::State& state) {
    auto& f = Fixture::shared();
    std::string command = "curl -s -o /dev/null " + f.server.url("/big");
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        keepBest(bestCurlSeconds, seconds);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}
BENCHMARK(BM_DownloadCurlCommandLine)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

void BM_UploadMultipart256MiB(benchmark::State& state) {
    auto& f = Fixture::shared();
    auto path = std::filesystem::temp_directory_path() / ("tamor-upload-" + std::to_string(getpid()) + ".mp4");
    {
        std::ofstream out(path, std::ios::binary);
        std::string block(1u << 20, 'u');
        for (std::size_t i = 0; i < kUploadSize / block.size(); ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    TamorHTTPClient client;
    for (auto _ : state) {
        // Reset the peak so that it measures this upload only.
        std::ofstream("/proc/self/clear_refs") << "5";
        long idle = statusKiB("VmRSS:");
        auto t0 = std::chrono::steady_clock::now();
        net::Request request = client.multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
            "POST", "", nullptr,
            [&](TamorStreamingMultipartFormData& form) { form.appendPartWithFileURLNameError(net::url::fileURLWithPath(path.string()), "video_file"); },
            f.server.url("/upload"));
        auto op = TamorHTTPRequestOperation::initWithRequest(request);
        runToEnd(op);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (op->error() || f.uploaded != kUploadSize) state.SkipWithError("upload failed");
        uploadPeakKiB = std::max(uploadPeakKiB, statusKiB("VmHWM:") - idle);
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kUploadSize));
}
BENCHMARK(BM_UploadMultipart256MiB)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bestOperationSeconds > 0 && bestCurlSeconds > 0)
        std::printf("download throughput, operation / curl command line (best runs): %.2f\n", bestCurlSeconds / bestOperationSeconds);
    if (uploadPeakKiB >= 0) std::printf("upload peak resident memory above idle: %.1f MiB\n", uploadPeakKiB / 1024.0);
    return 0;
}
