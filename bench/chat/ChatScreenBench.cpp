// Opening a dialog of 20,000 cached messages: the first page of 50 read from the cache, merged,
// laid out in the table and drawn; then ten older pages, each pulled by scrolling to the top
// and drawn. Each is measured against a floor taken in the same run: the page's bare SQLite
// query plus a bare Pango layout of the same 50 bodies. Run in a Release build; the goal is a
// page on screen within one 60 Hz frame (16.7 ms) on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatViewController.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "storage/APIStorage.h"
#include "storage/SQDB.h"

namespace {

constexpr int kDialogSize = 20000;
constexpr std::int64_t kPeer = 7;
constexpr int kPagesBack = 10;

std::filesystem::path benchFolder() { return std::filesystem::temp_directory_path() / "tamor-chat-bench"; }

std::string bodyOf(int mid) {
    return "Message number " + std::to_string(mid) + ": a line of ordinary text, as long as most of them are.";
}

// The dialog, stored once through the shared cache.
void fillDialog() {
    static bool filled = [] {
        std::filesystem::remove_all(benchFolder());
        std::filesystem::create_directories(benchFolder());
        core::Paths::configure(benchFolder().string());
        auto storage = APIStorage::sharedStorage();
        storage->addUser(TamorUser::initWithDictionary({{"uid", kPeer}, {"first_name", "Ann"}, {"last_name", "Lee"}}));
        APIStorage::Messages page;
        for (int mid = 1; mid <= kDialogSize; ++mid) {
            page.push_back(TamorMessage::initWithDictionary({{"mid", mid},
                                                             {"uid", kPeer},
                                                             {"from_id", mid % 3 ? kPeer : 1},
                                                             {"date", 1'700'000'000 + mid * 600},
                                                             {"out", mid % 3 ? 0 : 1},
                                                             {"read_state", 1},
                                                             {"body", bodyOf(mid)}}));
            if (page.size() == 200) {
                storage->insertMessagesToChat(page, kPeer);
                page.clear();
            }
        }
        storage->queue().drain();
        return true;
    }();
    (void)filled;
}

double floorMicros = 0;  // per page, measured first

void draw(ChatViewController& screen) {
    screen.view()->layoutIfNeeded();
    gfx::Context context({320, 416});
    screen.view()->renderInContext(context);
    benchmark::DoNotOptimize(context.makeImage());
}

std::shared_ptr<ChatViewController> openScreen() {
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = kPeer;
    auto screen = ChatViewController::initWithChat(dialog);
    screen->view()->setFrame({0, 0, 320, 416});
    screen->viewWillAppear(false);
    return screen;
}

void reportRatio(benchmark::State& state, double micros) {
    state.counters["ms"] = micros / 1000;
    if (floorMicros > 0) state.counters["x_floor"] = micros / floorMicros;
}

void BM_Floor_PageQueryAndLayoutOf50Bodies(benchmark::State& state) {
    fillDialog();
    SQDB db(benchFolder());
    db.open(APIStorage::kFileName);
    double total = 0;
    int runs = 0;
    int offset = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto rows = db.resultsOfQuery(
            "SELECT data, read_state, delete_state FROM messages WHERE uid = ? AND mid > 0 ORDER BY mid DESC LIMIT ?, ?",
            {kPeer, offset, 50});
        benchmark::DoNotOptimize(rows);
        for (int i = 0; i < 50; ++i) {
            gfx::TextLayout layout(gfx::AttributedString(bodyOf(kDialogSize - offset - i), gfx::Font("Helvetica", 15)), 210);
            benchmark::DoNotOptimize(layout);
        }
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        offset = (offset + 50) % 1000;
    }
    floorMicros = total / runs;
    reportRatio(state, floorMicros);
}

void BM_FirstPageOnScreen(benchmark::State& state) {
    fillDialog();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto screen = openScreen();
        core::RunLoop::main().runUntil([&] { return screen->loadedMessages.size() >= 50; }, 30);
        draw(*screen);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (screen->loadedMessages.size() < 50) state.SkipWithError("the first page did not come");
        state.PauseTiming();
        screen->forceClose();
        screen.reset();
        state.ResumeTiming();
    }
    reportRatio(state, total / runs);
}

void BM_TenOlderPagesOnScreen(benchmark::State& state) {
    fillDialog();
    double worst = 0, total = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = openScreen();
        core::RunLoop::main().runUntil([&] { return screen->loadedMessages.size() >= 50; }, 30);
        draw(*screen);
        state.ResumeTiming();
        ui::TableView& table = *screen->ChatTable;
        for (int p = 1; p <= kPagesBack; ++p) {
            auto start = std::chrono::steady_clock::now();
            const std::size_t want = 50u * static_cast<std::size_t>(p + 1);
            // Scrolling to the top shows the history row, which asks for the next page.
            table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
            table.layoutIfNeeded();
            core::RunLoop::main().runUntil([&] { return screen->loadedMessages.size() >= want; }, 30);
            draw(*screen);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, us);
            total += us;
            ++pages;
            if (screen->loadedMessages.size() < want) state.SkipWithError("an older page did not come");
        }
        state.PauseTiming();
        screen->forceClose();
        screen.reset();
        state.ResumeTiming();
    }
    reportRatio(state, total / pages);
    state.counters["worst_ms"] = worst / 1000;
    if (floorMicros > 0) state.counters["worst_x_floor"] = worst / floorMicros;
}

BENCHMARK(BM_Floor_PageQueryAndLayoutOf50Bodies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPageOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_TenOlderPagesOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    core::RunLoop::bindMainToCurrentThread();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
