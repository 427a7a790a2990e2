// Merging into the dialogs list: a whole list of 10,000 dialogs arriving in pages of 50 (each
// page merged, then sorted, as a page answer does), and 1,000 single new messages merged one
// at a time into a list of 10,000 (each followed by the sort, as a new message is).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "platform/core/Paths.h"

namespace {

constexpr int kDialogs = 10000;
constexpr int kPage = 50;
constexpr int kUpdates = 1000;

std::shared_ptr<TamorMessage> makeMessage(std::int64_t mid, std::int64_t uid, std::int64_t date) {
    auto m = std::make_shared<TamorMessage>();
    m->mid = mid;
    m->uid = uid;
    m->date = date;
    return m;
}

// The service's pages: newest dialog first, each page older than the one before. shuffled
// gives every page dates in no order (the sort's worst case).
std::vector<std::shared_ptr<TamorMessage>> serviceDialogs(bool shuffled) {
    std::vector<std::shared_ptr<TamorMessage>> list;
    std::mt19937 rng(7);
    for (int i = 0; i < kDialogs; ++i) list.push_back(makeMessage(100000 - i, i + 1, 1700000000 - i * 60));
    if (shuffled)
        for (size_t p = 0; p < list.size(); p += kPage)
            std::shuffle(list.begin() + p, list.begin() + std::min(list.size(), p + kPage), rng);
    return list;
}

void loadInPages(MessagesController& engine, const std::vector<std::shared_ptr<TamorMessage>>& dialogs) {
    for (size_t p = 0; p < dialogs.size(); p += kPage) {
        for (size_t i = p; i < std::min(dialogs.size(), p + kPage); ++i) engine.insertMessageToArray(dialogs[i]);
        engine.sortDialogs();
    }
}

void BM_LoadDialogsInPages(benchmark::State& state) {
    auto dialogs = serviceDialogs(state.range(0) != 0);
    auto engine = MessagesController::create();
    for (auto _ : state) {
        engine->cleanUp();
        loadInPages(*engine, dialogs);
        benchmark::DoNotOptimize(engine->dialogsArray.data());
    }
    state.SetItemsProcessed(state.iterations() * kDialogs);
    state.counters["ns_per_dialog"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kDialogs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadDialogsInPages)->Arg(0)->Arg(1)->ArgName("shuffled_pages")->Unit(benchmark::kMillisecond);

// A new message for a dialog anywhere in the list, newer than every other: it is taken out of
// its place and moved to the top.
void BM_SingleUpdates(benchmark::State& state) {
    auto dialogs = serviceDialogs(false);
    auto engine = MessagesController::create();
    loadInPages(*engine, dialogs);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> peer(1, kDialogs);
    std::int64_t mid = 200000, date = 1800000000;
    std::vector<std::shared_ptr<TamorMessage>> updates;
    for (auto _ : state) {
        state.PauseTiming();
        updates.clear();
        for (int i = 0; i < kUpdates; ++i) updates.push_back(makeMessage(++mid, peer(rng), ++date));
        state.ResumeTiming();
        for (const auto& m : updates) {
            engine->insertMessageToArray(m);
            engine->sortDialogs();
        }
    }
    if (engine->dialogsArray.size() != kDialogs) state.SkipWithError("the list changed size");
    state.SetItemsProcessed(state.iterations() * kUpdates);
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kUpdates), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SingleUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The engine reads its settings at creation: keep them out of the user's folders.
    auto dir = std::filesystem::temp_directory_path() / ("messaging-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    core::Paths::configure(dir.string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
