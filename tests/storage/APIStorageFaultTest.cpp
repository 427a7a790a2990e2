#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/storage/APIStorageFixture.h"

using namespace storagetest;

namespace {

std::size_t asideCount(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
}

TEST_F(StorageTest, AnUnusableFileIsMovedAsideAndMadeAnew) {
    // A real store with a few pages of rows, to truncate.
    APIStorage::Messages many;
    for (int mid = 1; mid <= 300; ++mid) many.push_back(message(mid, 5, mid));
    storage->insertMessagesToChat(many, 5);
    settle();
    storage.reset();
    {
        OtherConnection c(dbPath());
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const auto fullSize = std::filesystem::file_size(dbPath());
    std::filesystem::path good = dir.path() / "good.bd";
    std::filesystem::copy_file(dbPath(), good);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << std::string(5000, 'x'); }},
        {"truncated",
         [&](const std::string& p) {
             std::filesystem::copy_file(good, p, std::filesystem::copy_options::overwrite_existing);
             std::filesystem::resize_file(p, fullSize / 2);
         }},
        {"foreign schema",
         [](const std::string& p) {
             std::filesystem::remove(p);
             OtherConnection c(p);
             c.exec("CREATE TABLE users(id TEXT); CREATE TABLE messages(x); CREATE TABLE chats(y)");
         }},
        {"missing table",
         [](const std::string& p) {
             std::filesystem::remove(p);
             OtherConnection c(p);
             c.exec("CREATE TABLE users(uid INTEGER PRIMARY KEY, data BLOB)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(dbPath() + side);
        c.spoil(dbPath());
        const auto before = asideCount(dir.path());
        const int movedBefore = logCount("moved");
        storage = open();
        EXPECT_EQ(asideCount(dir.path()), before + 1);
        EXPECT_EQ(logCount("moved"), movedBefore + 1);
        storage->insertMessageToChat(message(1, 5, 1), 5);
        EXPECT_EQ(mids(*load(5, 0, 50, std::nullopt, 10)), (std::vector<std::int64_t>{1}));
        storage->queue().drain();
        storage.reset();
    }
    storage = open();
}

TEST_F(StorageTest, RowsThatCannotBeReadAreLeftOut) {
    storage->addUser(user(5, "Ann"));
    storage->insertMessagesToChat({message(1, 5, 100), message(2, 5, 200)}, 5);
    settle();
    {
        OtherConnection c(dbPath());
        ASSERT_EQ(c.exec("UPDATE messages SET data = x'ff00ff' WHERE mid = 2; UPDATE users SET data = 'text'"), SQLITE_OK);
        ASSERT_EQ(c.exec("INSERT INTO messages VALUES(3, 5, 0, 0, 300, NULL)"), SQLITE_OK);
    }
    storage = open();  // nothing in memory
    EXPECT_EQ(mids(*load(5, 0, 50, std::nullopt, 1000)), std::vector<std::int64_t>{1});
    EXPECT_FALSE(storage->getUser(5));
    EXPECT_EQ(logCount("could not be read"), 3);
}

TEST_F(StorageTest, AWriteWaitsOutABriefLockAndReportsALongOne) {
    OtherConnection other(dbPath());
    std::vector<bool> results;
    auto done = [&](bool ok) { results.push_back(ok); };

    // Released after 0.3 s: the write waits and goes in.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO users VALUES(1, NULL)"), SQLITE_OK);
    storage->insertMessageToChat(message(1, 5, 1), 5, done);
    core::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(results.empty());
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return results.size() == 1; }, 10));
    EXPECT_TRUE(results[0]);

    // Held past every retry: the whole page is rolled back, logged and reported.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; INSERT INTO users VALUES(2, NULL)"), SQLITE_OK);
    storage->insertMessagesToChat({message(2, 5, 2), message(3, 5, 3)}, 5, done);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return results.size() == 2; }, 10));
    EXPECT_FALSE(results[1]);
    EXPECT_EQ(logCount("cache write lost (history page)"), 1);
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(other.scalar("SELECT group_concat(mid) FROM messages"), "1");
}

// The child stores 10,000 messages one call at a time and writes each id whose store call
// has completed to a pipe; it is killed part way through.
TEST_F(StorageTest, AKilledWriterLeavesASoundFileWithEveryCompletedMessage) {
    storage.reset();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Everything the child needs is made before the fork: it only execs.
    const std::string folder = dir.str();
    const std::string fd = std::to_string(fds[1]);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        execl(STORAGE_CRASH_WRITER, STORAGE_CRASH_WRITER, folder.c_str(), fd.c_str(), "10000", nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::set<std::int64_t> completed;
    std::int64_t id = 0;
    while (completed.size() < 2000 && read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id))
        completed.insert(id);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id)) completed.insert(id);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";
    ASSERT_GE(completed.size(), 2000u);

    {
        OtherConnection c(dbPath());
        EXPECT_EQ(c.scalar("PRAGMA integrity_check"), "ok");
        std::set<std::int64_t> stored;
        for (const auto& mid : c.column("SELECT mid FROM messages")) stored.insert(std::stoll(mid));
        EXPECT_TRUE(std::includes(stored.begin(), stored.end(), completed.begin(), completed.end()))
            << completed.size() << " reported, " << stored.size() << " stored";
    }
    storage = open();
    EXPECT_EQ(logCount("moved"), 0);
    auto page = load(5, 0, 1, std::nullopt, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->result.size(), 1u);
}

}  // namespace
