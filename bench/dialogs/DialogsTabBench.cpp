// The Messages tab over 5,000 dialogs: the first screen laid out and drawn, then the list
// growing by pages of 20 (as the service's pages arrive) with the table scrolled to each new
// page and drawn. Each is measured against a floor taken in the same run: a bare Pango layout
// of the name and the preview of the rows on screen. Run in a Release build; the goal is a
// screen within one 60 Hz frame (16.7 ms) on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/MessagesView.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "storage/APIStorage.h"

namespace {

constexpr int kDialogs = 5000;
constexpr int kPage = 20;
constexpr double kWidth = 320;
constexpr double kHeight = 367;  // under the status, navigation and tab bars
const int kRowsOnScreen = static_cast<int>(kHeight / MessagesView::kDialogRowHeight) + 1;

std::filesystem::path benchFolder() { return std::filesystem::temp_directory_path() / "tamor-dialogs-bench"; }

std::string nameOf(int uid) { return "Member " + std::to_string(uid) + " Lastname"; }
std::string previewOf(int uid) {
    return "The last message of dialog " + std::to_string(uid) + ", long enough to take both lines of its row.";
}

// The dialogs, newest first, and their members in the shared cache.
std::vector<std::shared_ptr<TamorMessage>>& allDialogs() {
    static std::vector<std::shared_ptr<TamorMessage>> dialogs = [] {
        std::filesystem::remove_all(benchFolder());
        std::filesystem::create_directories(benchFolder());
        core::Paths::configure(benchFolder().string());
        auto storage = APIStorage::sharedStorage();
        std::vector<std::shared_ptr<TamorMessage>> list;
        for (int i = 0; i < kDialogs; ++i) {
            const int uid = 1000 + i;
            storage->addUser(TamorUser::initWithDictionary(
                {{"uid", uid}, {"first_name", "Member " + std::to_string(uid)}, {"last_name", "Lastname"}}));
            list.push_back(TamorMessage::initWithDictionary({{"mid", 900000 - i},
                                                             {"uid", uid},
                                                             {"date", 1'700'000'000 - i * 600},
                                                             {"out", i % 4 == 0 ? 1 : 0},
                                                             {"read_state", i % 3 ? 1 : 0},
                                                             {"body", previewOf(uid)}}));
        }
        storage->queue().drain();
        return list;
    }();
    return dialogs;
}

// The engine's list holds the first `count` dialogs, all there are as far as it knows (so the
// screen asks the service for no further page).
void showDialogs(std::size_t count) {
    auto engine = MessagesController::sharedController();
    const auto& all = allDialogs();
    engine->dialogsArray.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())));
    engine->dialogsCount = static_cast<std::int64_t>(engine->dialogsArray.size());
}

void draw(MessagesView& screen) {
    screen.view()->layoutIfNeeded();
    gfx::Context context({kWidth, kHeight});
    screen.view()->renderInContext(context);
    benchmark::DoNotOptimize(context.makeImage());
}

std::shared_ptr<MessagesView> openScreen() {
    auto screen = MessagesView::init();
    screen->view()->setFrame({0, 0, kWidth, kHeight});
    screen->viewWillAppear(false);
    return screen;
}

double floorMicros = 0;  // a screen's rows, measured first

void reportRatio(benchmark::State& state, double micros) {
    state.counters["ms"] = micros / 1000;
    if (floorMicros > 0) state.counters["x_floor"] = micros / floorMicros;
}

void BM_Floor_LayoutOfAScreensRows(benchmark::State& state) {
    allDialogs();
    double total = 0;
    int runs = 0;
    int first = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRowsOnScreen; ++i) {
            const int uid = 1000 + (first + i) % kDialogs;
            gfx::TextLayout name(gfx::AttributedString(nameOf(uid), gfx::Font::boldSystemFont(16)), 160);
            gfx::TextLayout preview(gfx::AttributedString(previewOf(uid), gfx::Font::systemFont(14)), kWidth - 89);
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(preview);
        }
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        first = (first + kRowsOnScreen) % kDialogs;
    }
    floorMicros = total / runs;
    reportRatio(state, floorMicros);
}

void BM_FirstScreenOf5000(benchmark::State& state) {
    showDialogs(kDialogs);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto screen = openScreen();
        draw(*screen);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    reportRatio(state, total / runs);
}

// Pages of 20 arriving one after another up to 5,000 dialogs; each page is shown at the end of
// the list, where the member scrolled to ask for it.
void BM_EachPageUpTo5000(benchmark::State& state) {
    double worst = 0, total = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        showDialogs(kPage);
        auto screen = openScreen();
        draw(*screen);
        state.ResumeTiming();
        ui::TableView& table = *screen->MessagesTable;
        for (std::size_t count = 2 * kPage; count <= kDialogs; count += kPage) {
            auto start = std::chrono::steady_clock::now();
            showDialogs(count);
            core::NotificationCenter::defaultCenter().postValue(kDialogsDidFinishLoadingWithStatus, 2);
            table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
            draw(*screen);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, us);
            total += us;
            ++pages;
        }
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    reportRatio(state, total / pages);
    state.counters["worst_ms"] = worst / 1000;
    if (floorMicros > 0) state.counters["worst_x_floor"] = worst / floorMicros;
}

BENCHMARK(BM_Floor_LayoutOfAScreensRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstScreenOf5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_EachPageUpTo5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    core::RunLoop::bindMainToCurrentThread();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
