#include "SDK/util/TamorUtilities.h"

#include <array>
#include <memory>
#include <mutex>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "SDK/model/TamorPhoto.h"
#include "SDK/util/HtmlEntities.h"
#include "platform/core/Device.h"
#include "platform/core/Guid.h"
#include "platform/core/Md5.h"

namespace {

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = s.find(from);
    if (pos == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    std::size_t done = 0;
    for (; pos != std::string::npos; pos = s.find(from, done)) {
        out.append(s, done, pos - done);
        out.append(to);
        done = pos + from.size();
    }
    out.append(s, done);
    s = std::move(out);
}

// Member, group and board-post mentions, and hashtags. The name part runs lazily up to the
// first closing bracket; \w is Unicode-aware, so Cyrillic hashtags match.
constexpr const char16_t* kMentionPattern =
    uR"re((\[id[0-9]+\|.*?\]|\[club[0-9]+\|.*?\]|\[id[0-9]+:bp-[0-9]+_[0-9]+\|.*?\]|#[\w,@,\.]+))re";

const icu::RegexPattern* mentionPattern() {
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<icu::RegexPattern> p(
            icu::RegexPattern::compile(icu::UnicodeString(kMentionPattern), 0, parseError, status));
        if (U_FAILURE(status)) p.reset();
        return p;
    }();
    return pattern.get();
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

icu::UnicodeString trimBrackets(const icu::UnicodeString& s) {
    int32_t begin = 0;
    int32_t end = s.length();
    while (begin < end && (s.charAt(begin) == u'[' || s.charAt(begin) == u']')) ++begin;
    while (end > begin && (s.charAt(end - 1) == u'[' || s.charAt(end - 1) == u']')) --end;
    return s.tempSubStringBetween(begin, end);
}

struct TranslitEntry {
    char16_t cyrillic;
    const char* latin;
};

constexpr std::array<TranslitEntry, 33> kTranslit{{
    {u'а', "a"},  {u'б', "b"},  {u'в', "v"},   {u'г', "g"}, {u'д', "d"},  {u'е', "e"},  {u'ё', "yo"},
    {u'ж', "zh"}, {u'з', "z"},  {u'и', "i"},   {u'й', "y"}, {u'к', "k"},  {u'л', "l"},  {u'м', "m"},
    {u'н', "n"},  {u'о', "o"},  {u'п', "p"},   {u'р', "r"}, {u'с', "c"},  {u'т', "t"},  {u'у', "u"},
    {u'ф', "f"},  {u'х', "h"},  {u'ц', "ts"},  {u'ч', "ch"}, {u'ш', "sh"}, {u'щ', "sch"}, {u'ь', "'"},
    {u'ы', "y"},  {u'ъ', ""},   {u'э', "e"},   {u'ю', "yu"}, {u'я', "ya"},
}};

}  // namespace

std::string TamorUtilities::machineName() {
    static const std::string name = core::Device::profile()->machine;
    return name;
}

std::optional<std::string> TamorUtilities::replaceHTMLSymbols(std::string_view text) {
    return replaceHTMLSymbolsWithBr(text, true);
}

std::optional<std::string> TamorUtilities::replaceHTMLSymbolsWithBr(std::string_view text, bool br) {
    if (text.empty()) return std::nullopt;
    std::string out = tamor::html::unescapeEntities(text);
    if (br) {
        replaceAll(out, "<br>", "\n");
        replaceAll(out, "<br/>", "\n");
    }
    return out;
}

std::string TamorUtilities::GetMD5Hash(std::string_view text) {
    return core::md5Hex(text.substr(0, text.find('\0')));
}

std::string TamorUtilities::generateGUID() { return core::makeGuid(); }

std::string TamorUtilities::parseUsersAndGroupsToArray(std::string_view text,
                                                       std::vector<FastAttributedStringCustomLink>* links) {
    const icu::RegexPattern* pattern = mentionPattern();
    if (!pattern) return std::string(text);
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(s, status));
    if (U_FAILURE(status)) return std::string(text);

    // Each replacement makes the text strictly shorter and each hashtag moves the scan past
    // itself, so the loop ends.
    int32_t position = 0;
    for (;;) {
        matcher->reset(s);
        if (!matcher->find(position, status) || U_FAILURE(status)) break;
        int32_t start = matcher->start(status);
        int32_t end = matcher->end(status);
        if (U_FAILURE(status) || end <= start) break;
        icu::UnicodeString match = s.tempSubStringBetween(start, end);
        if (match.charAt(0) == u'#') {
            if (links) {
                FastAttributedStringCustomLink link;
                link.stringUrl = toUtf8(match);
                link.range = {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
                links->push_back(std::move(link));
            }
            position = end;
            continue;
        }
        icu::UnicodeString inner = trimBrackets(match);
        int32_t bar = inner.indexOf(u'|');
        if (bar < 0) break;  // the pattern always has a bar; guard anyway
        icu::UnicodeString target = inner.tempSubStringBetween(0, bar);
        int32_t nextBar = inner.indexOf(u'|', bar + 1);
        icu::UnicodeString name = inner.tempSubStringBetween(bar + 1, nextBar < 0 ? inner.length() : nextBar);
        if (links) {
            int32_t colon = target.indexOf(u':');
            if (colon >= 0) target.truncate(colon);
            FastAttributedStringCustomLink link;
            link.url = toUtf8(target);
            link.range = {static_cast<std::size_t>(start), static_cast<std::size_t>(name.length())};
            links->push_back(std::move(link));
        }
        s.replace(start, end - start, name);
    }
    return toUtf8(s);
}

bool TamorUtilities::isOlderDevice(std::string_view machine) {
    for (std::string_view old : {"iPad1", "iPhone2", "iPod3", "iPod4"})
        if (machine.find(old) != std::string_view::npos) return true;
    return false;
}

std::string TamorUtilities::chooseSourceWithQuality(const PhotoSources& s, int quality, bool olderDevice) {
    // Largest first. The pick for a quality is an index into this list; when the URL there is
    // empty the next smaller one that exists is taken, down to src_big.
    const std::array<const std::string*, 4> sizes{&s.src_xxxbig, &s.src_xxbig, &s.src_xbig, &s.src_big};
    std::size_t pick = 3;
    if (quality == 2) pick = olderDevice ? 1 : 0;
    else if (quality == 1) pick = olderDevice ? 2 : 1;
    for (std::size_t i = pick; i < sizes.size(); ++i)
        if (!sizes[i]->empty()) return *sizes[i];
    return s.src_big;
}

std::string TamorUtilities::srcForPhotoWithQuality(const TamorPhoto& photo, int quality) {
    static const bool older = isOlderDevice(machineName());
    PhotoSources s{photo.src_big.toString(), photo.src_xbig.toString(), photo.src_xxbig.toString(),
                   photo.src_xxxbig.toString()};
    return chooseSourceWithQuality(s, quality, older);
}

std::string TamorUtilities::translitStringToRus(std::string_view text, bool toRus) {
    std::u16string units = core::utf16::toUtf16(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : units) {
        for (const TranslitEntry& e : kTranslit) {
            if (toRus) {
                // Only one-letter spellings can equal a single character.
                if (e.latin[0] != '\0' && e.latin[1] == '\0' && static_cast<char16_t>(e.latin[0]) == c) {
                    core::utf16::append(out, e.cyrillic);
                    break;
                }
            } else if (e.cyrillic == c) {
                out += e.latin;
                break;
            }
        }
    }
    return out;
}
