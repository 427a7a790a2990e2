#pragma once
// A store of its own for each test: a fresh folder and its own queue, messages built as the
// service sends them, and waits for the asynchronous answers on the main loop.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "storage/APIStorage.h"
#include "tests/support/TestSupport.h"

namespace storagetest {

using core::Json;

inline std::mutex gLogMutex;
inline std::vector<std::string> gLog;

inline void captureLog(core::LogLevel, const std::string& line) {
    std::lock_guard lock(gLogMutex);
    gLog.push_back(line);
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard lock(gLogMutex);
            gLog.clear();
        }
        core::setLogSink(captureLog);
        storage = open();
    }
    void TearDown() override {
        if (storage) storage->queue().drain();
        core::RunLoop::main().runOnce(0);
        core::setLogSink(nullptr);
    }

    std::shared_ptr<APIStorage> open() {
        return std::make_shared<APIStorage>(dir.str(), std::make_shared<core::DispatchQueue>("test.storage"));
    }
    std::string dbPath() const { return (dir.path() / APIStorage::kFileName).string(); }

    // Every queued job has run and its completion has been called.
    void settle() {
        storage->queue().drain();
        core::RunLoop::main().runOnce(0);
    }

    static int logCount(const std::string& part) {
        std::lock_guard lock(gLogMutex);
        int n = 0;
        for (const auto& l : gLog) n += l.find(part) != std::string::npos;
        return n;
    }

    // A history load and its answer.
    std::shared_ptr<APIStorageHistoryPage> load(StorageId key, StorageId offset, StorageId count, StorageId mid,
                                                StorageId minDate) {
        std::shared_ptr<APIStorageHistoryPage> page;
        Json info;
        auto& center = core::NotificationCenter::defaultCenter();
        center.addObserver(this, kMessagesForChatDidFinishLoadingCache, [&](const core::Notification& n) {
            page = n.objectAs<APIStorageHistoryPage>();
            info = n.userInfo;
        });
        storage->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(key, offset, count, mid, minDate);
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return page != nullptr; }, 10));
        center.removeObserver(this);
        if (page) {
            EXPECT_EQ(info, page->info);
        }
        return page;
    }

    static std::vector<std::int64_t> mids(const APIStorageHistoryPage& page) {
        std::vector<std::int64_t> out;
        for (const auto& m : page.result) out.push_back(m->mid.toInt64());
        return out;
    }

    static std::shared_ptr<TamorMessage> message(std::int64_t mid, std::int64_t uid, std::int64_t date,
                                                 Json extra = Json::object()) {
        Json d = {{"mid", mid}, {"uid", uid}, {"date", date}, {"body", "message " + std::to_string(mid)},
                  {"read_state", 0}, {"out", 0}};
        d.update(extra);
        return TamorMessage::initWithDictionary(d);
    }

    static std::shared_ptr<TamorUser> user(std::int64_t uid, const std::string& first, Json extra = Json::object()) {
        Json d = {{"uid", uid}, {"first_name", first}, {"last_name", "L" + std::to_string(uid)}};
        d.update(extra);
        return TamorUser::initWithDictionary(d);
    }

    testsupport::TempDir dir;
    std::shared_ptr<APIStorage> storage;
};

// A second connection to the file, as another process would hold it.
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // The first column of the first row as text ("" when none).
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            if (t) out = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(st);
        return out;
    }
    std::vector<std::string> column(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::vector<std::string> out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out.push_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
        sqlite3_finalize(st);
        return out;
    }
};

}  // namespace storagetest
