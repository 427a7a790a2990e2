// The phone-book import: which numbers go out, when an import is due, and that the time of the
// import is kept only once there was nothing to send or the service took the numbers.
#include <gtest/gtest.h>

#include <fstream>

#include "people/PhoneBook.h"
#include "platform/core/Clock.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr double kNow = 1700000000;

core::AddressBook bookOf(const std::string& vcards) {
    std::string error;
    testsupport::TempDir dir;
    const auto path = (dir.path() / "book.vcf").string();
    std::ofstream(path) << vcards;
    auto book = core::AddressBook::fromFile(path, error);
    EXPECT_TRUE(book) << error;
    return *book;
}

std::string card(const std::vector<std::string>& phones) {
    std::string text = "BEGIN:VCARD\nVERSION:3.0\nFN:Someone\n";
    for (const auto& p : phones) text += "TEL:" + p + "\n";
    return text + "END:VCARD\n";
}

class PhoneBookImport : public ::testing::Test {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        core::Clock::setNow(kNow);
    }
    void TearDown() override {
        core::Clock::setNow(std::nullopt);
        core::UserDefaults::setStandard(nullptr);
    }
    // Runs an import; the service answers with accept.
    void run(std::optional<core::AddressBook> book, bool accept = true) {
        PhoneBook::initWithSourceAndImporter([book] { return book; },
                                             [this, accept](const std::string& text, std::function<void(bool)> done) {
                                                 sent.push_back(text);
                                                 done(accept);
                                             });
    }
    double last() const { return core::UserDefaults::standard()->doubleForKey(PhoneBook::kLastKey); }

    testsupport::TempDir dir;
    std::vector<std::string> sent;
};

}  // namespace

TEST(PhoneBook, SendsOnlyAPlusAndElevenDigitsOnceSpacesBracketsAndDashesAreGone) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"+7 (912) 345-67-89", "+79123456789"},
        {"+1-555-010-9999 ", "+15550109999"},
        {"8 (912) 345-67-89", std::nullopt},      // national, no "+"
        {"+380 44 123 45 67", std::nullopt},      // 13 once cleaned
        {"+7.912.345.67.8", std::nullopt},        // dots stay
        {"7 912 345 67 8+", std::nullopt},        // "+" not at the start
        {"+7912abc6789", std::nullopt},           // 12 long, but letters are no phone number
        {"+7912345678#", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [written, sent] : cases) EXPECT_EQ(PhoneBook::cleanedNumber(written), sent) << written;

    // Address-book order, the numbers of a person in order, duplicates kept.
    std::vector<core::VCardPerson> people = {{"A", {"8 912 000 00 00", "+7 912 111-11-11", "+44 20 7946 09"}},
                                             {"B", {"+7 912 111 11 11"}}};
    EXPECT_EQ(PhoneBook::contactsText(people), "+79121111111,+79121111111");
}

TEST(PhoneBook, IsDueWhenNeverImportedOrMoreThan182DaysAgo) {
    EXPECT_TRUE(PhoneBook::isDue(0, kNow));
    EXPECT_FALSE(PhoneBook::isDue(kNow - 15724800, kNow));
    EXPECT_TRUE(PhoneBook::isDue(kNow - 15724801, kNow));
    EXPECT_FALSE(PhoneBook::isDue(kNow - 60, kNow));
}

TEST_F(PhoneBookImport, KeepsTheTimeOnlyWhenThereWasNothingToSendOrTheServiceTookTheNumbers) {
    // No address book: nothing read, nothing kept, so the next start tries again.
    run(std::nullopt);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(last(), 0);

    // A refused import is not recorded either.
    run(bookOf(card({"+7 912 345 67 89"})), false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(last(), 0);

    run(bookOf(card({"+7 912 345 67 89"}) + card({"8 800 000", "+7 (912) 000-00-01"})));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "+79123456789,+79120000001");
    EXPECT_EQ(last(), kNow);

    // Within 182 days nothing happens; a day later it is due again.
    core::Clock::advance(100 * 86400);
    run(bookOf(card({"+7 912 345 67 89"})));
    EXPECT_EQ(sent.size(), 2u);
    core::Clock::advance(83 * 86400);
    run(bookOf(card({"8 912"})));  // nothing acceptable: the time is kept, nothing sent
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(last(), kNow + 183 * 86400);
}
