// Every text key the program's sources ask for has its text in every string table: a key
// without one shows on screen as the key itself. The keys are read out of the sources the
// way they are written there: a literal handed to localized(), or the literal keys handed to
// the plural helpers of the paging rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

fs::path sourceRoot() {
    if (const char* env = std::getenv("TAMOR_SOURCE_DIR"); env && *env) return env;
    return TAMOR_SOURCE_ROOT;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string literal starting at text[at] (a '"'), without its quotes; at moves past it.
std::optional<std::string> literalAt(const std::string& text, std::size_t& at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    std::string out;
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) {
            out += text[++at];
        } else if (text[at] == '"') {
            ++at;
            return out;
        } else {
            out += text[at];
        }
    }
    return std::nullopt;
}

void skipSpaces(const std::string& text, std::size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

// localized("Key"): the literal when it is the whole argument.
void directKeys(const std::string& text, std::set<std::string>& keys) {
    const std::string call = "localized(";
    for (auto at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        std::size_t p = at + call.size();
        skipSpaces(text, p);
        auto key = literalAt(text, p);
        skipSpaces(text, p);
        if (key && !key->empty() && p < text.size() && text[p] == ')') keys.insert(*key);
    }
}

// showCount(n, "No x", "1 x", "2 x", "3 x") and countText(...): every literal argument.
void pluralKeys(const std::string& text, std::set<std::string>& keys) {
    for (const std::string call : {"showCount(", "countText("}) {
        for (auto at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            int depth = 1;
            for (std::size_t p = at + call.size(); p < text.size() && depth > 0;) {
                if (text[p] == '"') {
                    if (auto key = literalAt(text, p); key && !key->empty()) keys.insert(*key);
                    continue;
                }
                if (text[p] == '(') ++depth;
                if (text[p] == ')') --depth;
                ++p;
            }
        }
    }
}

// Key → the first file that uses it.
std::map<std::string, std::string> keysUsedInSources() {
    static const char* const kFolders[] = {"SDK",  "app",   "audio", "calls",  "chat",    "media", "messaging",
                                           "news", "people", "platform", "shell", "storage", "views", "walls"};
    std::map<std::string, std::string> keys;
    const fs::path root = sourceRoot();
    for (const char* folder : kFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = readFile(entry.path());
            std::set<std::string> found;
            directKeys(text, found);
            pluralKeys(text, found);
            for (const auto& key : found) keys.emplace(key, fs::relative(entry.path(), root).string());
        }
    }
    return keys;
}

TEST(StringKeys, EveryKeyTheSourcesUseHasItsTextInEveryTable) {
    const auto keys = keysUsedInSources();
    // The extractor must see the code at all: a handful of keys every build uses.
    for (const char* known : {"Back", "Cancel", "AudioDeleted", "No audio", "2 audio"})
        ASSERT_TRUE(keys.count(known)) << "the key extractor no longer finds \"" << known << "\"";

    const fs::path tables = sourceRoot() / "resources" / "strings";
    int tableCount = 0;
    for (const auto& entry : fs::directory_iterator(tables)) {
        if (entry.path().extension() != ".json") continue;
        ++tableCount;
        const auto table = nlohmann::json::parse(readFile(entry.path()));
        ASSERT_TRUE(table.is_object()) << entry.path();
        for (const auto& [key, where] : keys) {
            const auto found = table.find(key);
            EXPECT_TRUE(found != table.end() && found->is_string() && !found->get<std::string>().empty())
                << entry.path().filename().string() << " has no text for \"" << key << "\" (used in " << where << ")";
        }
    }
    EXPECT_GE(tableCount, 2);
}

}  // namespace
