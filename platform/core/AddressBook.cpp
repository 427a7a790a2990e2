#include "platform/core/AddressBook.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/UserDefaults.h"

namespace core {
namespace {

// Far more than any phone's contacts; a larger file is not an address book.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

std::optional<std::vector<VCardPerson>> readCards(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path.filename().string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileSize) {
        error = path.filename().string() + ": too large for an address book";
        return std::nullopt;
    }
    auto text = readWholeFile(path.string());
    if (!text) {
        error = path.filename().string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto people = parseVCards(*text, why);
    if (!people) error = path.filename().string() + ": " + why;
    return people;
}

}  // namespace

std::optional<AddressBook> AddressBook::create(std::string& error) {
    error.clear();
    auto defaults = UserDefaults::standard();
    if (auto file = defaults->stringForKey(kFileKey); file && !file->empty()) return fromFile(*file, error);
    if (auto folder = defaults->stringForKey(kFolderKey); folder && !folder->empty()) return fromFolder(*folder, error);
    return std::nullopt;
}

std::optional<AddressBook> AddressBook::fromFile(const std::string& path, std::string& error) {
    auto people = readCards(path, error);
    if (!people) return std::nullopt;
    return AddressBook(std::move(*people));
}

std::optional<AddressBook> AddressBook::fromFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".vcf" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());
    std::vector<VCardPerson> people;
    for (const auto& file : files) {
        auto cards = readCards(file, error);
        if (!cards) return std::nullopt;
        people.insert(people.end(), std::make_move_iterator(cards->begin()), std::make_move_iterator(cards->end()));
    }
    return AddressBook(std::move(people));
}

}  // namespace core
