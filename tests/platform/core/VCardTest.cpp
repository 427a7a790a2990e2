// The vCard reader behind the address book: what it takes from the three versions, and the
// malformed files it refuses whole rather than half-read; the address book's sources.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/core/AddressBook.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/VCard.h"
#include "tests/support/TestSupport.h"

namespace {

void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(VCard, ReadsNamesAndPhonesOfEveryVersionInFileOrder) {
    const std::string text =
        "\xEF\xBB\xBF"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Kovach\r\nN:Kovach;Anna;;;\r\n"
        "TEL;TYPE=CELL:+7 (912) 345-67-89\r\nitem1.TEL:8 912 000 11 22\r\nEND:VCARD\r\n"
        "\r\n"
        "begin:vcard\nversion:4.0\nFN:Oleg\\, the second\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+44-20-7946-0958\n"
        "NOTE:a long note that is\n  folded onto the next line\nend:vcard\n"
        "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=D0=98=D0=B2=\n=D0=B0=D0=BD\n"
        "TEL;HOME:+1 555 010 9999\nEND:VCARD\n";
    std::string error;
    auto people = core::parseVCards(text, error);
    ASSERT_TRUE(people) << error;
    ASSERT_EQ(people->size(), 3u);
    EXPECT_EQ((*people)[0].name, "Anna Kovach");
    EXPECT_EQ((*people)[0].phones, (std::vector<std::string>{"+7 (912) 345-67-89", "8 912 000 11 22"}));
    EXPECT_EQ((*people)[1].name, "Oleg, the second");
    EXPECT_EQ((*people)[1].phones, (std::vector<std::string>{"+44-20-7946-0958"}));
    EXPECT_EQ((*people)[2].name, "Иван");
    EXPECT_EQ((*people)[2].phones, (std::vector<std::string>{"+1 555 010 9999"}));

    auto none = core::parseVCards("", error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(VCard, RefusesTextItCannotReadAsAWhole) {
    const std::pair<const char*, std::string> cases[] = {
        {"card never closed", "BEGIN:VCARD\nVERSION:3.0\nTEL:+12345678901\n"},
        {"card inside a card", "BEGIN:VCARD\nVERSION:3.0\nBEGIN:VCARD\nEND:VCARD\nEND:VCARD\n"},
        {"line outside a card", "TEL:+12345678901\nBEGIN:VCARD\nVERSION:3.0\nEND:VCARD\n"},
        {"end without begin", "END:VCARD\n"},
        {"line without a value", "BEGIN:VCARD\nVERSION:3.0\nTEL +12345678901\nEND:VCARD\n"},
        {"no version", "BEGIN:VCARD\nFN:A\nEND:VCARD\n"},
        {"unknown version", "BEGIN:VCARD\nVERSION:5.0\nEND:VCARD\n"},
        {"other block", "BEGIN:VCALENDAR\nEND:VCALENDAR\n"},
        {"bad property name", "BEGIN:VCARD\nVERSION:3.0\nT@L:1\nEND:VCARD\n"},
        {"not UTF-8", "BEGIN:VCARD\nVERSION:3.0\nFN:\xC3\x28\nEND:VCARD\n"},
        {"broken quoted-printable", "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:=ZZ\nEND:VCARD\n"},
        {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
    };
    for (const auto& [what, text] : cases) {
        std::string error;
        EXPECT_FALSE(core::parseVCards(text, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(AddressBook, ComesFromTheFileOrFolderSettingAndIsAbsentWithoutOne) {
    testsupport::TempDir dir;
    core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
    std::string error;
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_TRUE(error.empty());  // no source is no fault

    const std::string one = "BEGIN:VCARD\nVERSION:3.0\nFN:One\nTEL:+11111111111\nEND:VCARD\n";
    const std::string two = "BEGIN:VCARD\nVERSION:3.0\nFN:Two\nTEL:+22222222222\nEND:VCARD\n";
    std::filesystem::create_directory(dir.path() / "contacts");
    write(dir.path() / "contacts" / "b.vcf", two);
    write(dir.path() / "contacts" / "a.VCF", one);
    write(dir.path() / "contacts" / "notes.txt", "not a card");
    core::UserDefaults::standard()->setString(core::AddressBook::kFolderKey, (dir.path() / "contacts").string());
    auto folder = core::AddressBook::create(error);
    ASSERT_TRUE(folder) << error;
    ASSERT_EQ(folder->people().size(), 2u);
    EXPECT_EQ(folder->people()[0].name, "One");
    EXPECT_EQ(folder->people()[1].name, "Two");

    // The file setting wins over the folder; a file that is not vCard gives no address book.
    write(dir.path() / "broken.vcf", "BEGIN:VCARD\nVERSION:3.0\n");
    core::UserDefaults::standard()->setString(core::AddressBook::kFileKey, (dir.path() / "broken.vcf").string());
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_NE(error.find("broken.vcf"), std::string::npos);
    core::UserDefaults::standard()->setString(core::AddressBook::kFileKey, (dir.path() / "missing.vcf").string());
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_FALSE(error.empty());
    core::UserDefaults::setStandard(nullptr);
}

namespace {

// A card whose quoted-printable value goes on over many lines, each ending in "=", the shape that
// once cost the square of its length.
std::string softBrokenCard(std::size_t bytes) {
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:";
    while (text.size() < bytes) text += "=41=42=43=44=45=46=47=48=49=4A=4B=4C=4D=4E=4F=50=51=52=53=54=55=\r\n";
    return text + "=41\r\nFN;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=\r\n=D0=B0=D0=BD\r\nTEL:+11111111111\r\nEND:VCARD\r\n";
}

}  // namespace

TEST(VCard, ContinuedLinesAreJoinedInTimeThatGrowsWithTheText) {
    for (std::size_t kb : {512, 1024}) {
        const std::string text = softBrokenCard(kb * 1024);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        auto people = core::parseVCards(text, error);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(people) << error;
        ASSERT_EQ(people->size(), 1u);
        EXPECT_EQ((*people)[0].name, "Иван");
        EXPECT_EQ((*people)[0].phones, (std::vector<std::string>{"+11111111111"}));
        std::printf("a %zu KB card of soft line breaks read in %.3f s\n", kb, seconds);
        EXPECT_LT(seconds, 2.0) << kb << " KB";
    }
    // Only a quoted-printable property goes on past a closing "=": the word in a plain value
    // says nothing, and a folded head still counts.
    std::string error;
    auto people = core::parseVCards(
        "BEGIN:VCARD\nVERSION:3.0\nNOTE:see QUOTED-PRINTABLE=\nFN:Plain\nTEL;ENCOD\n ING=QUOTED-PRINTABLE:+1=\n1=31\nEND:VCARD\n",
        error);
    ASSERT_TRUE(people) << error;
    ASSERT_EQ(people->size(), 1u);
    EXPECT_EQ((*people)[0].name, "Plain");
    EXPECT_EQ((*people)[0].phones, (std::vector<std::string>{"+111"}));
}

TEST(AddressBook, AFileItRefusedIsNotReadAgainUntilItChanges) {
    testsupport::TempDir dir;
    core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
    const auto path = dir.path() / "contacts.vcf";
    write(path, "BEGIN:VCARD\nVERSION:3.0\nFN:Half\n");
    core::UserDefaults::standard()->setString(core::AddressBook::kFileKey, path.string());
    std::string error;
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_NE(error.find("never closed"), std::string::npos) << error;

    // The next start does not read it again, and says so.
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_NE(error.find("not read again"), std::string::npos) << error;

    // Mended, it is read, and the refusal is forgotten.
    write(path, "BEGIN:VCARD\nVERSION:3.0\nFN:Whole\nEND:VCARD\n");
    auto book = core::AddressBook::create(error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->people()[0].name, "Whole");
    EXPECT_FALSE(core::UserDefaults::standard()->stringForKey(core::AddressBook::kRefusedKey));

    // A file that cannot be opened now is no verdict on its text: it is tried again.
    core::UserDefaults::standard()->setString(core::AddressBook::kFileKey, (dir.path() / "missing.vcf").string());
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_FALSE(core::AddressBook::create(error));
    EXPECT_EQ(error.find("not read again"), std::string::npos) << error;
    core::UserDefaults::setStandard(nullptr);
}
