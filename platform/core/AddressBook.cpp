#include "platform/core/AddressBook.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/UserDefaults.h"

namespace core {
namespace {

// Far more than any phone's contacts; a larger file is not an address book.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

// refused, when given, is set when the text was read and judged (too large, or not cards), as
// opposed to a file that could not be opened or read now.
std::optional<std::vector<VCardPerson>> readCards(const std::filesystem::path& path, std::string& error,
                                                  bool* refused = nullptr) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path.filename().string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileSize) {
        error = path.filename().string() + ": too large for an address book";
        if (refused) *refused = true;
        return std::nullopt;
    }
    auto text = readWholeFile(path.string());
    if (!text) {
        error = path.filename().string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto people = parseVCards(*text, why);
    if (!people) {
        error = path.filename().string() + ": " + why;
        if (refused) *refused = true;
    }
    return people;
}

std::vector<std::filesystem::path> cardFiles(const std::string& folder, std::error_code& ec) {
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".vcf" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What tells one state of a source from another without reading it: each file's name, size
// and modification time. Empty when a file cannot be looked at (then it is read, and fails).
std::string fingerprint(const std::string& kind, const std::string& source,
                        const std::vector<std::filesystem::path>& files) {
    std::string out = kind + "\n" + source;
    for (const auto& file : files) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) return {};
        const auto time = std::filesystem::last_write_time(file, ec);
        if (ec) return {};
        out += "\n" + file.filename().string() + " " + std::to_string(size) + " " +
               std::to_string(time.time_since_epoch().count());
    }
    return out;
}

std::optional<std::vector<VCardPerson>> readFolder(const std::string& path, std::string& error, bool* refused = nullptr) {
    std::error_code ec;
    const std::vector<std::filesystem::path> files = cardFiles(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    std::vector<VCardPerson> people;
    for (const auto& file : files) {
        auto cards = readCards(file, error, refused);
        if (!cards) return std::nullopt;
        people.insert(people.end(), std::make_move_iterator(cards->begin()), std::make_move_iterator(cards->end()));
    }
    return people;
}

// Reads a source unless it is the one refused last time and unchanged since; remembers it when
// its text is refused now, and forgets the refusal once a source reads.
std::optional<std::vector<VCardPerson>> readRemembering(
    const std::string& print, const std::string& name, std::string& error,
    const std::function<std::optional<std::vector<VCardPerson>>(bool* refused)>& read) {
    auto defaults = UserDefaults::standard();
    if (!print.empty() && defaults->stringForKey(AddressBook::kRefusedKey) == print) {
        error = name + ": refused before and unchanged since; not read again";
        return std::nullopt;
    }
    bool refused = false;
    auto people = read(&refused);
    if (people) {
        if (defaults->stringForKey(AddressBook::kRefusedKey)) defaults->removeObjectForKey(AddressBook::kRefusedKey);
    } else if (refused && !print.empty()) {
        defaults->setString(AddressBook::kRefusedKey, print);
    }
    return people;
}

}  // namespace

std::optional<AddressBook> AddressBook::create(std::string& error) {
    error.clear();
    auto defaults = UserDefaults::standard();
    std::optional<std::vector<VCardPerson>> people;
    if (auto file = defaults->stringForKey(kFileKey); file && !file->empty()) {
        const std::string print = fingerprint("file", *file, {std::filesystem::path(*file)});
        people = readRemembering(print, std::filesystem::path(*file).filename().string(), error,
                                 [&](bool* refused) { return readCards(*file, error, refused); });
    } else if (auto folder = defaults->stringForKey(kFolderKey); folder && !folder->empty()) {
        std::error_code ec;
        const auto files = cardFiles(*folder, ec);
        const std::string print = ec ? std::string() : fingerprint("folder", *folder, files);
        people = readRemembering(print, *folder, error, [&](bool* refused) { return readFolder(*folder, error, refused); });
    }
    if (!people) return std::nullopt;
    return AddressBook(std::move(*people));
}

std::optional<AddressBook> AddressBook::fromFile(const std::string& path, std::string& error) {
    auto people = readCards(path, error);
    if (!people) return std::nullopt;
    return AddressBook(std::move(*people));
}

std::optional<AddressBook> AddressBook::fromFolder(const std::string& path, std::string& error) {
    auto people = readFolder(path, error);
    if (!people) return std::nullopt;
    return AddressBook(std::move(*people));
}

}  // namespace core
