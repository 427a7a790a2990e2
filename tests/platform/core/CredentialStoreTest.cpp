#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "LogCapture.h"
#include "platform/core/CredentialStore.h"
#include "tests/support/TestSupport.h"

using core::CredentialStore;
namespace fs = std::filesystem;

namespace {

unsigned modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// A permissive umask for the scope, so the store must set its modes itself.
struct UmaskScope {
    mode_t old = umask(0);
    ~UmaskScope() { umask(old); }
};

}  // namespace

TEST(CredentialStore, KeepsItemsOwnerOnlyAndSharesThemBetweenInstances) {
    UmaskScope permissive;
    testsupport::TempDir dir;
    std::string folder = dir.str() + "/Documents/Credentials";
    CredentialStore first(folder);
    EXPECT_EQ(first.get("access_token"), std::nullopt);
    EXPECT_FALSE(first.set("access_token", "tok-123"));
    EXPECT_FALSE(first.set("secret", "s3cr3t"));
    EXPECT_FALSE(first.set("user_id", "42"));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(first.filePath()), 0600u);

    CredentialStore second(folder);
    EXPECT_EQ(second.get("secret"), "s3cr3t");
    EXPECT_FALSE(second.set("secret", "new"));
    EXPECT_EQ(first.get("secret"), "new");
    EXPECT_EQ(modeOf(first.filePath()), 0600u);

    EXPECT_FALSE(first.remove("user_id"));
    EXPECT_FALSE(first.remove("never-set"));
    EXPECT_EQ(second.get("user_id"), std::nullopt);
    EXPECT_EQ(second.get("access_token"), "tok-123");

    EXPECT_FALSE(second.removeAll());
    EXPECT_EQ(first.get("access_token"), std::nullopt);
    EXPECT_FALSE(first.removeAll());  // nothing left to remove is no error

    // A folder made earlier with a loose mode is tightened on the next write.
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(first.set("secret", "x"));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(CredentialStore, ValuesNeverReachTheLogOrErrors) {
    testsupport::TempDir dir;
    LogCapture log;
    const std::string secret = "VALUE-THAT-MUST-NOT-LEAK";
    std::vector<std::string> texts;

    CredentialStore store(dir.str() + "/Credentials");
    EXPECT_FALSE(store.set("secret", secret));
    EXPECT_EQ(store.get("secret"), secret);

    // A damaged file is reported, not echoed.
    std::ofstream(store.filePath()) << "{\"secret\": \"" << secret << "\", ";
    EXPECT_EQ(store.get("secret"), std::nullopt);

    // A failing write (the folder is a file) reports an error without the value.
    std::ofstream(dir.str() + "/blocked") << "x";
    CredentialStore blocked(dir.str() + "/blocked");
    auto error = blocked.set("secret", secret);
    ASSERT_TRUE(error);
    texts.push_back(error->description());
    // So does a write that cannot replace the file.
    CredentialStore clash(dir.str() + "/clash");
    fs::create_directories(dir.str() + "/clash/credentials.json/inside");
    error = clash.set("access_token", secret);
    ASSERT_TRUE(error);
    texts.push_back(error->description());

    for (const auto& line : log.taken()) texts.push_back(line);
    EXPECT_FALSE(log.taken().empty());
    for (const auto& t : texts) EXPECT_EQ(t.find(secret), std::string::npos) << t;
}
