#include "storage/SQDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

std::mutex gLogMutex;
std::vector<std::string> gLog;

void captureLog(core::LogLevel, const std::string& line) {
    std::lock_guard lock(gLogMutex);
    gLog.push_back(line);
}

class SQDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard lock(gLogMutex);
            gLog.clear();
        }
        core::setLogSink(captureLog);
    }
    void TearDown() override { core::setLogSink(nullptr); }

    static std::vector<std::string> logLines() {
        std::lock_guard lock(gLogMutex);
        return gLog;
    }
    static bool logged(const std::string& line) {
        auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    testsupport::TempDir dir;
};

// A second connection to the same file, as another process would hold it.
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

TEST_F(SQDBTest, OpenAnswersCreatedExistingOrFailedAndUsesWal) {
    {
        SQDB db(dir.path());
        EXPECT_EQ(db.open("a.db"), SQDB::kOpenCreated);
        EXPECT_EQ(db.dbpath(), (dir.path() / "a.db").string());
        EXPECT_EQ(db.getStringEntry("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db.getIntEntry("PRAGMA synchronous"), 1);  // NORMAL
    }
    SQDB again(dir.path());
    EXPECT_EQ(again.open("a.db"), SQDB::kOpenExisting);

    SQDB missing(dir.path() / "no" / "such" / "folder");
    EXPECT_EQ(missing.open("a.db"), SQDB::kOpenFailed);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.executeQuery("CREATE TABLE t(a)"));
    EXPECT_TRUE(missing.resultsOfQuery("SELECT 1").empty());
}

TEST_F(SQDBTest, DamagedFileIsMovedAsideAndMadeAnew) {
    // Garbage, and a real database cut in the middle of its pages.
    {
        std::ofstream(dir.path() / "garbage.db") << std::string(3000, 'x');
        SQDB db(dir.path());
        ASSERT_TRUE(db.open("big.db") == SQDB::kOpenCreated);
        ASSERT_TRUE(db.executeQuery("CREATE TABLE t(a INTEGER, b TEXT)"));
        ASSERT_TRUE(db.beginTransaction());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(db.executeQuery("INSERT INTO t VALUES(?, ?)", {i, std::string(200, 'b')}));
        ASSERT_TRUE(db.commitTransaction());
        ASSERT_TRUE(db.executeQuery("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    auto big = dir.path() / "big.db";
    std::filesystem::resize_file(big, std::filesystem::file_size(big) / 2);

    for (const char* name : {"garbage.db", "big.db"}) {
        SCOPED_TRACE(name);
        SetUp();
        SQDB db(dir.path());
        EXPECT_EQ(db.open(name), SQDB::kOpenCreated);
        EXPECT_TRUE(db.executeQuery("CREATE TABLE t(a)"));
        EXPECT_TRUE(db.executeQuery("INSERT INTO t VALUES(1)"));
        EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM t"), 1);
        auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("moved to"), std::string::npos);
    }
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
    EXPECT_EQ(aside, 2);
}

TEST_F(SQDBTest, RowsConvertByStoredType) {
    SQDB db(dir.path());
    db.open("rows.db");
    ASSERT_TRUE(db.executeQuery("CREATE TABLE t(i INTEGER, f REAL, s TEXT, b BLOB, n TEXT)"));
    ASSERT_TRUE(db.executeQuery("INSERT INTO t VALUES(?, ?, ?, ?, ?)",
                                {5000000000LL, 1.5, "tëxt", SQValue::Blob{1, 0, 2}, nullptr}));
    ASSERT_TRUE(db.executeQuery("INSERT INTO t VALUES(-1, 0.0, '', ?, NULL)", {SQValue::Blob{}}));

    auto rows = db.resultsOfQuery("SELECT * FROM t ORDER BY i DESC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["i"].get<std::int64_t>(), 5000000000LL);
    EXPECT_DOUBLE_EQ(rows[0]["f"].get<double>(), 1.5);
    EXPECT_EQ(rows[0]["s"], "tëxt");
    EXPECT_EQ(rows[0]["b"].get_binary(), (std::vector<std::uint8_t>{1, 0, 2}));
    EXPECT_FALSE(rows[0].contains("n"));
    ASSERT_TRUE(rows[1]["b"].is_binary());
    EXPECT_TRUE(rows[1]["b"].get_binary().empty());

    EXPECT_TRUE(db.resultsOfQuery("SELECT * FROM t WHERE i = 7").empty());
    // A statement that yields rows succeeds after its first row.
    EXPECT_TRUE(db.executeQuery("SELECT * FROM t"));
}

TEST_F(SQDBTest, BoundValuesNeverBecomeSql) {
    SQDB db(dir.path());
    db.open("bound.db");
    ASSERT_TRUE(db.executeQuery("CREATE TABLE t(name TEXT)"));
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_TRUE(db.executeQuery("INSERT INTO t VALUES(?)", {hostile}));
    auto rows = db.resultsOfQuery("SELECT name FROM t WHERE name = ?", {hostile});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"], hostile);

    // Draft-style writes: a text and a blob.
    ASSERT_TRUE(db.executeQuery("CREATE TABLE d(text TEXT, data BLOB)"));
    EXPECT_TRUE(db.bindDataWithTextAndData("INSERT INTO d VALUES(?, ?)", hostile, {9, 8}));
    EXPECT_TRUE(db.bindDataAndData("INSERT INTO d(data) VALUES(?)", {7}));
    EXPECT_EQ(db.resultsOfQuery("SELECT * FROM d").size(), 2u);
    EXPECT_EQ(db.getBlobEntry("SELECT data FROM d WHERE text IS NULL").get_binary(), (std::vector<std::uint8_t>{7}));
    EXPECT_FALSE(db.bindDataAndData("INSERT INTO nowhere VALUES(?)", {1}));
    EXPECT_TRUE(logged("Error bindData"));
}

TEST_F(SQDBTest, SingleValueReadersAnswerNotFoundValues) {
    SQDB db(dir.path());
    db.open("single.db");
    ASSERT_TRUE(db.executeQuery("CREATE TABLE t(z INTEGER, a REAL, n TEXT)"));
    ASSERT_TRUE(db.executeQuery("INSERT INTO t VALUES(42, 2.5, NULL)"));

    EXPECT_EQ(db.getIntEntry("SELECT z, a FROM t"), 42);  // the first selected column
    EXPECT_FLOAT_EQ(db.getFloatEntry("SELECT a FROM t"), 2.5f);
    EXPECT_EQ(db.getIntEntry("SELECT z FROM t WHERE z = 0"), INT_MAX);
    EXPECT_EQ(db.getIntEntry("SELECT n FROM t"), INT_MAX);  // NULL reads as no row
    EXPECT_EQ(db.getFloatEntry("SELECT a FROM t WHERE 0"), FLT_MAX);
    EXPECT_TRUE(db.getStringEntry("SELECT n FROM t").is_null());
    EXPECT_TRUE(db.getBlobEntry("SELECT n FROM t WHERE 0").is_null());
    ASSERT_TRUE(db.executeQuery("INSERT INTO t(z) VALUES(7)"));
    EXPECT_EQ(db.getLastInsertedId(), 2);
}

TEST_F(SQDBTest, ErrorsAreLoggedWithTheStatement) {
    SQDB db(dir.path());
    db.open("err.db");
    EXPECT_TRUE(db.resultsOfQuery("SELEC nonsense").empty());
    EXPECT_TRUE(logged("error at: SELEC nonsense"));
    SetUp();
    EXPECT_FALSE(db.executeQuery("SELEC nonsense"));
    EXPECT_FALSE(logged("error at: SELEC nonsense"));
    EXPECT_FALSE(logLines().empty());
    EXPECT_FALSE(db.executeSimpleQuery("CREATE TABLE a(x); BOGUS"));
    EXPECT_TRUE(logged("error at CREATE TABLE a(x); BOGUS"));
    EXPECT_TRUE(db.executeSimpleQuery("CREATE TABLE b(x); CREATE TABLE c(x);"));
}

TEST_F(SQDBTest, BusyWritesWaitThenReportFailure) {
    SQDB db(dir.path());
    db.open("busy.db");
    ASSERT_TRUE(db.executeQuery("CREATE TABLE t(a)"));
    OtherConnection other(db.dbpath());

    // A lock that stays: the write and the blob write both give up after about 1.1 s and say so.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(db.executeQuery("INSERT INTO t VALUES(1)"));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(waited, 3.0);
    EXPECT_TRUE(logged("timeout for query: INSERT INTO t VALUES(1)"));
    EXPECT_FALSE(db.bindDataAndData("INSERT INTO t VALUES(?)", {1, 2}));
    EXPECT_TRUE(logged("timeout for query: INSERT INTO t VALUES(?)"));

    // A lock that clears within the wait lets the write through.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    EXPECT_TRUE(db.executeQuery("INSERT INTO t VALUES(2)"));
    release.join();
    EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM t"), 1);
}

TEST_F(SQDBTest, TransactionFailuresAreReportedAndRolledBack) {
    SQDB db(dir.path());
    db.open("tx.db");
    ASSERT_TRUE(db.executeQuery("PRAGMA foreign_keys=ON"));
    ASSERT_TRUE(db.executeQuery("CREATE TABLE p(id INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(db.executeQuery(
        "CREATE TABLE c(pid INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)"));

    ASSERT_TRUE(db.beginTransaction());
    EXPECT_FALSE(db.beginTransaction());  // already inside one
    ASSERT_TRUE(db.executeQuery("INSERT INTO c VALUES(99)"));  // checked only at COMMIT
    EXPECT_FALSE(db.commitTransaction());
    EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM c"), 0);
    // The failed transaction is gone, so a new one starts cleanly.
    EXPECT_TRUE(db.beginTransaction());
    EXPECT_TRUE(db.executeQuery("INSERT INTO p VALUES(99)"));
    EXPECT_TRUE(db.executeQuery("INSERT INTO c VALUES(99)"));
    EXPECT_TRUE(db.commitTransaction());
    EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM c"), 1);
}

TEST_F(SQDBTest, CloseAndDeleteRemovesTheFile) {
    SQDB db(dir.path());
    db.open("gone.db");
    ASSERT_TRUE(db.executeQuery("CREATE TABLE t(b BLOB)"));
    ASSERT_TRUE(db.bindDataAndData("INSERT INTO t VALUES(?)", {1}));
    db.closeAndDelete();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.db"));
    EXPECT_FALSE(db.executeQuery("SELECT 1"));
    EXPECT_EQ(db.open("gone.db"), SQDB::kOpenCreated);
    EXPECT_TRUE(db.executeQuery("CREATE TABLE t(b BLOB)"));
}

}  // namespace
