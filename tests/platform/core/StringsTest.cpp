#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

using core::Strings;

namespace {

// Fresh settings and a small pair of tables for each test.
class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open(dir_.str() + "/settings.json"));
        std::ofstream(dir_.str() + "/en.json") << R"({"Hello": "Hello", "OnlyEn": "English only", "Number": 5})";
        std::ofstream(dir_.str() + "/ru.json") << "{\"Hello\": \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"}";
        std::ofstream(dir_.str() + "/de.json") << "{broken";
        Strings::setTablesDir(dir_.str());
    }
    void TearDown() override {
        Strings::setTablesDir("");
        core::UserDefaults::setStandard(nullptr);
    }
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(StringsTest, ThePreferredLanguageFirstThenEnglishThenTheKey) {
    EXPECT_EQ(Strings::preferredLanguage(), "en");
    EXPECT_EQ(Strings::localized("Hello"), "Hello");
    Strings::setPreferredLanguage("ru");
    EXPECT_EQ(Strings::preferredLanguage(), "ru");
    EXPECT_EQ(core::UserDefaults::standard()->stringForKey("language"), "ru");
    EXPECT_EQ(Strings::localized("Hello"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(Strings::localized("OnlyEn"), "English only");
    EXPECT_EQ(Strings::localized("No such key"), "No such key");
    EXPECT_EQ(Strings::localized("Number"), "Number");  // only text counts as a translation
    Strings::setPreferredLanguage("de");                // a malformed table falls back too
    EXPECT_EQ(Strings::localized("Hello"), "Hello");
    Strings::setPreferredLanguage("fr");                // no table at all
    EXPECT_EQ(Strings::localized("OnlyEn"), "English only");
}

TEST_F(StringsTest, ALanguageThatIsNoPlainTagNeverNamesAFile) {
    std::ofstream(dir_.str() + "/../evil.json") << R"({"Hello": "evil"})";
    Strings::setPreferredLanguage("../evil");
    EXPECT_EQ(Strings::preferredLanguage(), "en");
    EXPECT_EQ(Strings::localized("Hello"), "Hello");
}

TEST_F(StringsTest, TheShippedEnglishTableLoads) {
    Strings::setTablesDir("");
    EXPECT_NE(Strings::localized("Loading"), "Loading");
}
