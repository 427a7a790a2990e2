#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "platform/core/Paths.h"
#include "tests/support/TestSupport.h"

using core::Paths;
namespace fs = std::filesystem;

namespace {

unsigned pathModeOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Sets (or clears) an environment variable for the scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Restores the folders the test run started with.
struct ConfigScope {
    std::string old = Paths::dataDir();
    ~ConfigScope() { Paths::configure(old); }
};

}  // namespace

TEST(Paths, DataDirHoldsDocumentsAndCachesMadeOwnerOnly) {
    ConfigScope restore;
    mode_t oldMask = umask(0);
    testsupport::TempDir dir;
    Paths::configure(dir.str() + "/data/");
    EXPECT_EQ(Paths::documents(), dir.str() + "/data/Documents");
    EXPECT_EQ(Paths::caches(), dir.str() + "/data/Caches");
    umask(oldMask);
    EXPECT_EQ(pathModeOf(dir.str() + "/data"), 0700u);
    EXPECT_EQ(pathModeOf(dir.str() + "/data/Documents"), 0700u);
    EXPECT_EQ(pathModeOf(dir.str() + "/data/Caches"), 0700u);

    // Folders an earlier run left open to others are narrowed.
    ASSERT_EQ(chmod((dir.str() + "/data/Documents").c_str(), 0755), 0);
    Paths::configure(dir.str() + "/data");
    Paths::documents();
    EXPECT_EQ(pathModeOf(dir.str() + "/data/Documents"), 0700u);
}

TEST(Paths, WithoutADataDirTheXdgFoldersAreUsed) {
    ConfigScope restore;
    testsupport::TempDir dir;
    Paths::configure("");
    {
        EnvScope data("XDG_DATA_HOME", (dir.str() + "/xdata").c_str());
        EnvScope cache("XDG_CACHE_HOME", (dir.str() + "/xcache").c_str());
        EXPECT_EQ(Paths::documents(), dir.str() + "/xdata/tamor");
        EXPECT_EQ(Paths::caches(), dir.str() + "/xcache/tamor");
        EXPECT_TRUE(fs::is_directory(dir.str() + "/xdata/tamor"));
    }
    Paths::configure("");
    {
        EnvScope home("HOME", dir.str().c_str());
        EnvScope data("XDG_DATA_HOME", nullptr);
        EnvScope cache("XDG_CACHE_HOME", "relative/ignored");
        EXPECT_EQ(Paths::documents(), dir.str() + "/.local/share/tamor");
        EXPECT_EQ(Paths::caches(), dir.str() + "/.cache/tamor");
        EXPECT_EQ(pathModeOf(dir.str() + "/.cache/tamor"), 0700u);
    }
}

TEST(Paths, AFileInTheWayIsReportedNotHidden) {
    ConfigScope restore;
    testsupport::TempDir dir;
    std::string blocked = dir.str() + "/file";
    std::fclose(std::fopen(blocked.c_str(), "w"));
    EXPECT_FALSE(core::makeDirectories(blocked + "/sub"));
    EXPECT_TRUE(core::makeDirectories(dir.str() + "/a/b/c"));
    EXPECT_TRUE(core::makeDirectories(dir.str() + "/a/b/c"));
}
