// A web page in the engine: from asking for a simulator page to its first frame, through our
// web view and through the engine's page alone; a frame while the page scrolls (the engine
// draws, our view shows it) against a frame of the same page in our own text rendering; and
// the memory one open page costs (our process and the engine's processes).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/WebView.h"
#include "platform/web/Engine.h"
#include "platform/web/EnginePage.h"
#include "sim/Simulator.h"

namespace {

using Clock = std::chrono::steady_clock;

sim::Simulator& simulator() {
    static auto* s = [] {
        auto* sim = new sim::Simulator(sim::SimulatorOptions{.https = false});
        std::string error;
        if (!sim->start(error)) std::abort();
        return sim;
    }();
    return *s;
}

std::string pageUrl() { return simulator().baseUrl() + "/pages/styled.html"; }

struct Loaded : ui::WebViewDelegate {
    bool finished = false;
    void webViewDidFinishLoad(ui::WebView&) override { finished = true; }
};

struct BarePage : web::PageClient {
    bool finished = false;
    bool pageShouldNavigate(const std::string&, web::NavigationType) override { return true; }
    void pageDidStart() override {}
    void pageDidFinish() override { finished = true; }
    void pageDidFail(const std::string&, int, const std::string&) override { std::abort(); }
    void pageDidChange() override {}
};

bool runUntil(const std::function<bool()>& pred) { return core::RunLoop::main().runUntil(pred, 30); }

void BM_WebViewLoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto delegate = std::make_shared<Loaded>();
        auto view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 480});
        view->setDelegate(delegate);
        view->layoutSubviews();
        const auto start = Clock::now();
        view->loadRequest(pageUrl());
        if (!runUntil([&] { return delegate->finished && view->enginePage() && view->enginePage()->frameCount() > 0; }))
            state.SkipWithError("no frame");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_WebViewLoadToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareEngineLoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BarePage client;
        auto page = web::EnginePage::create(client, 320, 480, 2);
        const auto start = Clock::now();
        page->load(pageUrl());
        if (!runUntil([&] { return client.finished && page->frameCount() > 0; })) state.SkipWithError("no frame");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_BareEngineLoadToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of a scrolling page: the page moves 3 points, the engine draws, our view shows it.
void BM_EngineFrameWhileScrolling(benchmark::State& state) {
    auto delegate = std::make_shared<Loaded>();
    auto view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 200});
    view->setDelegate(delegate);
    view->layoutSubviews();
    view->loadRequest(pageUrl());
    runUntil([&] { return delegate->finished && view->enginePage()->frameCount() > 0; });
    core::RunLoop::main().runUntil([] { return false; }, 0.5);  // the page settled
    double direction = -3;
    int steps = 0, missed = 0;
    for (auto _ : state) {
        const auto frames = view->enginePage()->frameCount();
        view->enginePage()->scroll(160, 100, 0, direction);
        if (++steps % 40 == 0) direction = -direction;
        if (!core::RunLoop::main().runUntil([&] { return view->enginePage()->frameCount() > frames; }, 1)) ++missed;
        benchmark::DoNotOptimize(ui::snapshotImage(*view, 2));
    }
    state.counters["steps_without_frame"] = missed;
}
BENCHMARK(BM_EngineFrameWhileScrolling)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same page in our text rendering, moved 3 points a frame and drawn.
void BM_TextFrameWhileScrolling(benchmark::State& state) {
    setenv("TAMOR_WEB_ENGINE", "off", 1);
    auto delegate = std::make_shared<Loaded>();
    auto view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 200});
    view->setDelegate(delegate);
    view->layoutSubviews();
    view->loadRequest(pageUrl());
    runUntil([&] { return delegate->finished; });
    unsetenv("TAMOR_WEB_ENGINE");
    const double range = std::max(1.0, view->contentSize().height - 200);
    double y = 0, direction = 3;
    for (auto _ : state) {
        y += direction;
        if (y <= 0 || y >= range) direction = -direction;
        view->setContentOffset(ui::Point{0, std::clamp(y, 0.0, range)});
        benchmark::DoNotOptimize(ui::snapshotImage(*view, 2));
    }
}
BENCHMARK(BM_TextFrameWhileScrolling)->Iterations(300)->Unit(benchmark::kMillisecond);

// Resident memory in kB of a process.
long residentKb(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// Our process and every process it started (the engine's).
long familyKb() {
    long total = residentKb(std::to_string(getpid()));
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            std::string pid = e->d_name;
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat("/proc/" + pid + "/stat");
            std::string line;
            std::getline(stat, line);
            auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            char st;
            long ppid = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %ld", &st, &ppid) == 2 && ppid == getpid()) total += residentKb(pid);
        }
        closedir(d);
    }
    return total;
}

void BM_MemoryOfOneOpenPage(benchmark::State& state) {
    long before = 0, after = 0;
    for (auto _ : state) {
        before = familyKb();
        auto delegate = std::make_shared<Loaded>();
        auto view = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 480});
        view->setDelegate(delegate);
        view->layoutSubviews();
        view->loadRequest(pageUrl());
        runUntil([&] { return delegate->finished && view->enginePage()->frameCount() > 0; });
        core::RunLoop::main().runUntil([] { return false; }, 1);
        after = familyKb();
    }
    state.counters["before_MB"] = before / 1024.0;
    state.counters["with_page_MB"] = after / 1024.0;
    state.counters["page_MB"] = (after - before) / 1024.0;
}
BENCHMARK(BM_MemoryOfOneOpenPage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    core::RunLoop::bindMainToCurrentThread();
    web::Engine::enable();
    if (!web::Engine::available()) {
        std::fprintf(stderr, "web_page_bench: no web engine here (%s)\n", web::Engine::unavailableReason().c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
