#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/Seam.h"
#include "tests/platform/core/LogCapture.h"

namespace {

// A seam declared in this file only, as one in any folder would be: nothing else names it.
std::shared_ptr<int>& unfinishedSlot() {
    static std::shared_ptr<int> slot;
    return slot;
}
const core::Seam unfinishedSeam{"Test.Unfinished", [] { return unfinishedSlot() != nullptr; }};

bool seamListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SeamTest, AnEmptySeamDeclaredAnywhereIsNamedAtStartUntilInstalled) {
    EXPECT_TRUE(seamListed(core::Seam::names(), "Test.Unfinished"));
    {
        LogCapture log;
        core::Seam::logEmpty();
        const auto lines = log.taken();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("seam empty: Test.Unfinished") != std::string::npos; }));
    }
    unfinishedSlot() = std::make_shared<int>(1);
    EXPECT_FALSE(seamListed(core::Seam::emptyNames(), "Test.Unfinished"));
    unfinishedSlot().reset();

    // A seam that goes away leaves the list.
    {
        core::Seam passing{"Test.Passing", [] { return false; }};
        EXPECT_TRUE(seamListed(core::Seam::emptyNames(), "Test.Passing"));
    }
    EXPECT_FALSE(seamListed(core::Seam::names(), "Test.Passing"));
}

}  // namespace
