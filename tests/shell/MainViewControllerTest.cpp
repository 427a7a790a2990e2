#include "shell/MainViewController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Paths.h"
#include "platform/core/Strings.h"

namespace {

class PluralForms : public ::testing::Test {
protected:
    void TearDown() override { core::Strings::setPreferredLanguage("en"); }
    static std::string formatted(const TamorValue& n) {
        return MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(n, "none", "%@ one",
                                                                                               "%@ few", "%@ many");
    }
    static std::string bare(int n) {
        return MainViewController::getCountStringForNumberNoFormatOneStringTwoStringThreeString(n, "one", "few",
                                                                                                "many");
    }
};

TEST_F(PluralForms, ThreeFormsFollowTheLastTwoDigitsWithTheirSign) {
    core::Strings::setPreferredLanguage("ru");
    struct Case {
        int n;
        const char* form;
    } cases[] = {{1, "one"},   {21, "one"},   {101, "one"},  {2, "few"},    {4, "few"},    {22, "few"},
                 {104, "few"}, {5, "many"},   {10, "many"},  {11, "many"},  {14, "many"},  {20, "many"},
                 {100, "many"}, {111, "many"}, {114, "many"}, {0, "many"},  {-1, "few"},   {-5, "few"},
                 {-11, "few"}, {-10, "many"}, {-12, "few"}};
    for (const auto& c : cases) EXPECT_EQ(bare(c.n), c.form) << c.n;
    EXPECT_EQ(formatted(21), "21 one");
    EXPECT_EQ(formatted(0), "none");
    EXPECT_EQ(formatted(TamorValue()), "none");
}

TEST_F(PluralForms, OtherLanguagesHaveTwoFormsAndCompareExactly) {
    for (const char* language : {"en", "ru-RU"}) {
        core::Strings::setPreferredLanguage(language);
        EXPECT_EQ(bare(1), "one") << language;
        EXPECT_EQ(bare(0), "one") << language;
        EXPECT_EQ(bare(-3), "one") << language;
        EXPECT_EQ(bare(2), "few") << language;
        EXPECT_EQ(bare(11), "few") << language;
        EXPECT_EQ(formatted(1), "1 one") << language;
        EXPECT_EQ(formatted(-1), "-1 few") << language;
        EXPECT_EQ(formatted(5), "5 few") << language;
    }
}

TEST(MainViewControllerPaths, DocumentsAndCachesAreTheClientsOwnFolders) {
    const std::string documents = MainViewController::defaultDocumentsPath();
    const std::string caches = MainViewController::defaultCachePath();
    EXPECT_EQ(documents, core::Paths::documents());
    EXPECT_EQ(caches, core::Paths::caches());
    EXPECT_NE(documents, caches);
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_TRUE(std::filesystem::is_directory(caches));
}

}  // namespace
