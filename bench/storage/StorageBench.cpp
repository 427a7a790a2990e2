// Storing history: 100,000 messages in pages of 200 through the cache (serialized and archived
// on the calling thread, written on the storage queue; wall time until the queue is idle),
// against a bare SQLite loop that inserts the same rows (values and archived blobs made
// beforehand) with one prepared statement in one transaction per page, on a file opened the
// same way. And reading the newest page of 50 from a dialog of 20,000 messages: the whole load
// (query, unarchive, rebuild and lay out, members, the answer on the main loop), and the page
// query alone. Run in a Release build.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "storage/APIStorage.h"
#include "storage/SQDB.h"
#include "storage/StorageBlob.h"

namespace {

constexpr int kMessages = 100000;
constexpr int kPage = 200;
constexpr int kDialogs = 50;
constexpr int kDialogSize = 20000;

std::filesystem::path freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tamor-storage-bench-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A message as a history answer gives it, built field by field (its layout is no part of
// storing).
std::shared_ptr<TamorMessage> makeMessage(int mid, int dialog) {
    auto m = std::make_shared<TamorMessage>();
    m->mid = mid;
    m->uid = dialog;
    m->from_id = dialog;
    m->date = 1'700'000'000 + mid;
    m->out = mid % 2;
    m->read_state = 1;
    m->body = "Message number " + std::to_string(mid) + ": a line of ordinary text, as long as most are.";
    return m;
}

std::vector<APIStorage::Messages> makePages() {
    std::vector<APIStorage::Messages> pages(kMessages / kPage);
    for (int i = 0; i < kMessages; ++i) pages[i / kPage].push_back(makeMessage(i + 1, 1 + (i / kPage) % kDialogs));
    return pages;
}

void BM_CacheStoresHistory(benchmark::State& state) {
    auto pages = makePages();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = freshFolder("cache");
        auto storage = std::make_shared<APIStorage>(dir.string(), std::make_shared<core::DispatchQueue>("bench"));
        state.ResumeTiming();
        for (const auto& page : pages) storage->insertMessagesToChat(page, page.front()->uid.toInt64());
        storage->queue().drain();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_BareSqliteStoresTheSameRows(benchmark::State& state) {
    struct Row {
        std::int64_t mid, dialog, readState, date;
        core::Bytes blob;
    };
    std::vector<Row> rows;
    for (const auto& page : makePages())
        for (const auto& m : page)
            rows.push_back({m->mid.toInt64(), m->uid.toInt64(), 1, m->date.toInt64(), storageblob::archive(m->serialize())});
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = freshFolder("bare");
        { APIStorage make(dir.string(), std::make_shared<core::DispatchQueue>("bench")); }  // the same schema
        sqlite3* db = nullptr;
        sqlite3_open((dir / APIStorage::kFileName).c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "REPLACE INTO messages VALUES(?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        state.ResumeTiming();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i % kPage == 0) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            const Row& r = rows[i];
            sqlite3_bind_int64(st, 1, r.mid);
            sqlite3_bind_int64(st, 2, r.dialog);
            sqlite3_bind_int64(st, 3, r.readState);
            sqlite3_bind_int64(st, 4, 0);
            sqlite3_bind_int64(st, 5, r.date);
            sqlite3_bind_blob(st, 6, r.blob.data(), static_cast<int>(r.blob.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
            if (i % kPage == kPage - 1) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        state.PauseTiming();
        sqlite3_finalize(st);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

// One dialog of 20,000 messages (with its member) and some others around it.
std::shared_ptr<APIStorage> bigDialog() {
    static std::shared_ptr<APIStorage> storage = [] {
        auto dir = freshFolder("read");
        auto s = std::make_shared<APIStorage>(dir.string(), std::make_shared<core::DispatchQueue>("bench"));
        s->addUser(TamorUser::initWithDictionary({{"uid", 7}, {"first_name", "Ann"}, {"last_name", "Lee"}}));
        APIStorage::Messages page;
        for (int i = 1; i <= kDialogSize * 2; ++i) {
            page.push_back(makeMessage(i, i % 2 ? 7 : 8));
            if (page.size() == kPage) {
                APIStorage::Messages mine, other;
                for (auto& m : page) (m->uid.toInt64() == 7 ? mine : other).push_back(m);
                s->insertMessagesToChat(mine, 7);
                s->insertMessagesToChat(other, 8);
                page.clear();
            }
        }
        s->queue().drain();
        return s;
    }();
    return storage;
}

void BM_LoadNewestPageOf50(benchmark::State& state) {
    auto storage = bigDialog();
    std::size_t got = 0;
    bool answered = false;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(&got, kMessagesForChatDidFinishLoadingCache, [&](const core::Notification& n) {
        got = n.objectAs<APIStorageHistoryPage>()->result.size();
        answered = true;
    });
    for (auto _ : state) {
        answered = false;
        storage->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(7, 0, 50, std::nullopt, 2'000'000'000);
        core::RunLoop::main().runUntil([&] { return answered; }, 30);
    }
    center.removeObserver(&got);
    if (got != 50) state.SkipWithError("the page is not 50 messages");
}

void BM_NewestPageQueryAlone(benchmark::State& state) {
    auto storage = bigDialog();
    SQDB db(std::filesystem::temp_directory_path() / "tamor-storage-bench-read");
    db.open(APIStorage::kFileName);
    for (auto _ : state) {
        auto rows = db.resultsOfQuery(
            "SELECT data, read_state, delete_state FROM messages WHERE uid = ? AND mid > 0 ORDER BY mid DESC LIMIT ?, ?",
            {7, 0, 50});
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_CacheStoresHistory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BareSqliteStoresTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadNewestPageOf50)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NewestPageQueryAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    core::RunLoop::bindMainToCurrentThread();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
