#include "views/ComposedText.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "storage/APIStorage.h"

namespace composed_text {

namespace {

std::string trim(const std::string& s, const char* set) {
    const auto b = s.find_first_not_of(set);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(set) - b + 1);
}

}  // namespace

std::string normalized(const std::string& text) {
    const std::string t = trim(trim(text, " \n"), " \t\n\r\v\f");
    std::string out;
    out.reserve(t.size());
    for (const char c : t) {
        if (c == '\n' && out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') continue;
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

std::string mentionMarkup(const std::string& text, std::int64_t owner) {
    auto storage = APIStorage::sharedStorage();
    if (owner < 1) {
        auto group = storage->getGroup(-owner);
        if (!group) return text;
        const std::string prefix = group->name.toString() + ",";
        if (text.rfind(prefix, 0) != 0) return text;
        return "[club" + group->gid.toString() + "|" + group->name.toString() + "], " + text.substr(prefix.size());
    }
    auto user = storage->getUser(owner);
    if (!user) return text;
    const std::string prefix = user->first_name.toString() + ",";
    if (text.rfind(prefix, 0) != 0) return text;
    return "[id" + user->uid.toString() + "|" + user->first_name.toString() + "]," + text.substr(prefix.size());
}

}  // namespace composed_text
