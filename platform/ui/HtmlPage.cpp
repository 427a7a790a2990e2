#include "platform/ui/HtmlPage.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>

namespace ui {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;
};

// Reads the tag starting at html[pos] == '<'; pos ends after its '>'.
Tag readTag(std::string_view html, std::size_t& pos) {
    Tag tag;
    std::size_t i = pos + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    std::size_t start = i;
    while (i < html.size() && !isSpace(html[i]) && html[i] != '>' && html[i] != '/') ++i;
    tag.name = lower(html.substr(start, i - start));
    while (i < html.size() && html[i] != '>') {
        if (isSpace(html[i])) {
            ++i;
            continue;
        }
        if (html[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        std::size_t nameStart = i;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
        std::string name = lower(html.substr(nameStart, i - nameStart));
        while (i < html.size() && isSpace(html[i])) ++i;
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && isSpace(html[i])) ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                char quote = html[i++];
                std::size_t end = html.find(quote, i);
                if (end == std::string_view::npos) end = html.size();
                value = std::string(html.substr(i, end - i));
                i = std::min(end + 1, html.size());
            } else {
                std::size_t valueStart = i;
                while (i < html.size() && !isSpace(html[i]) && html[i] != '>') ++i;
                value = std::string(html.substr(valueStart, i - valueStart));
            }
        }
        if (!name.empty()) tag.attributes.emplace(name, decodeHtmlEntities(value));
        if (i == nameStart) ++i;  // a stray character: step over it
    }
    pos = std::min(i + 1, html.size());
    return tag;
}

const std::set<std::string>& blockTags() {
    static const std::set<std::string> tags = {"p",      "div",    "br",      "h1",     "h2",  "h3", "h4", "h5",
                                               "h6",     "li",     "tr",      "ul",     "ol",  "table", "section",
                                               "article", "header", "footer", "blockquote", "pre", "hr", "form",
                                               "dt",     "dd",     "dl",      "body",   "nav", "main", "aside",
                                               "figure", "figcaption", "address", "center", "td", "th"};
    return tags;
}

// Content that is never shown: what runs, what styles, what describes.
const std::set<std::string>& hiddenTags() {
    static const std::set<std::string> tags = {"script", "style", "template", "head", "iframe", "object", "svg", "select"};
    return tags;
}

class Builder {
public:
    HtmlPage page;

    void text(std::string_view raw) {
        std::string decoded = decodeHtmlEntities(raw);
        if (pre_) {
            for (char c : decoded) {
                if (c == '\n') {
                    endBlock();
                    continue;
                }
                pending_.push_back(c);
            }
            return;
        }
        for (char c : decoded) {
            if (isSpace(c)) {
                if (!pending_.empty() && pending_.back() != ' ') pending_.push_back(' ');
                else if (pending_.empty() && needSpace_) pending_.push_back(' ');
                continue;
            }
            pending_.push_back(c);
        }
    }

    void startLink(std::string href) {
        flushRun();
        page.links.push_back({std::move(href), {}});
        link_ = static_cast<int>(page.links.size()) - 1;
    }
    void endLink() {
        flushRun();
        link_ = -1;
    }

    void block(const std::string& name, bool closing) {
        endBlock();
        if (closing) {
            if (name == "pre") pre_ = false;
            style_ = HtmlPage::BlockStyle::Paragraph;
            return;
        }
        if (name == "h1") style_ = HtmlPage::BlockStyle::Heading1;
        else if (name == "h2") style_ = HtmlPage::BlockStyle::Heading2;
        else if (name[0] == 'h' && name.size() == 2 && std::isdigit(static_cast<unsigned char>(name[1])))
            style_ = HtmlPage::BlockStyle::Heading3;
        else if (name == "li") style_ = HtmlPage::BlockStyle::ListItem;
        else if (name == "pre") {
            style_ = HtmlPage::BlockStyle::Preformatted;
            pre_ = true;
        } else if (name != "br") style_ = HtmlPage::BlockStyle::Paragraph;
    }

    void endBlock() {
        flushRun();
        needSpace_ = false;
        if (current_.runs.empty()) return;
        auto& last = current_.runs.back().text;
        while (!last.empty() && last.back() == ' ') last.pop_back();
        if (!pre_ && current_.runs.back().text.empty()) current_.runs.pop_back();
        if (!current_.runs.empty()) {
            current_.style = style_;
            page.blocks.push_back(std::move(current_));
        }
        current_ = {};
    }

private:
    void flushRun() {
        if (pending_.empty()) return;
        // Spaces at the start of a block mean nothing.
        if (current_.runs.empty() && !pre_) {
            std::size_t first = pending_.find_first_not_of(' ');
            pending_ = first == std::string::npos ? std::string() : pending_.substr(first);
        }
        if (pending_.empty()) return;
        needSpace_ = pending_.back() == ' ';
        if (link_ >= 0) page.links[static_cast<std::size_t>(link_)].text += pending_;
        if (!current_.runs.empty() && current_.runs.back().link == link_) current_.runs.back().text += pending_;
        else current_.runs.push_back({pending_, link_});
        pending_.clear();
    }

    HtmlPage::Block current_;
    HtmlPage::BlockStyle style_ = HtmlPage::BlockStyle::Paragraph;
    std::string pending_;
    int link_ = -1;
    bool pre_ = false;
    bool needSpace_ = false;
};

std::string trimmed(std::string s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

std::string decodeHtmlEntities(std::string_view text) {
    static const std::map<std::string, std::uint32_t> named = {
        {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},   {"nbsp", 0xA0},
        {"laquo", 0xAB},  {"raquo", 0xBB},  {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026}, {"copy", 0xA9},
        {"reg", 0xAE},    {"trade", 0x2122}, {"middot", 0xB7}, {"bull", 0x2022}, {"euro", 0x20AC},  {"times", 0xD7}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        // A reference ends within a few characters; the search stops there, so a long run of
        // ampersands without semicolons stays linear.
        const std::size_t length = text.substr(i, 13).find(';');
        if (length == std::string_view::npos) {
            out.push_back('&');
            continue;
        }
        const std::size_t end = i + length;
        std::string_view ref = text.substr(i + 1, end - i - 1);
        std::uint32_t cp = 0;
        bool ok = false;
        if (!ref.empty() && ref[0] == '#') {
            bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
            std::string_view digits = ref.substr(hex ? 2 : 1);
            ok = !digits.empty() && digits.size() <= 7;
            for (char c : digits) {
                int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c))
                            ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                            : -1;
                if (d < 0) {
                    ok = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
        } else if (auto it = named.find(std::string(ref)); it != named.end()) {
            cp = it->second;
            ok = true;
        }
        if (!ok) {
            out.push_back('&');
            continue;
        }
        appendUtf8(out, cp);
        i = end;
    }
    return out;
}

HtmlPage HtmlPage::parse(std::string_view html) {
    Builder b;
    std::size_t pos = 0;
    std::string hidden;  // the tag whose content is being skipped
    bool inTitle = false;
    std::string title;
    while (pos < html.size()) {
        if (html[pos] != '<') {
            std::size_t next = html.find('<', pos);
            if (next == std::string_view::npos) next = html.size();
            std::string_view chunk = html.substr(pos, next - pos);
            if (inTitle) title += decodeHtmlEntities(chunk);
            else if (hidden.empty()) b.text(chunk);
            pos = next;
            continue;
        }
        if (html.substr(pos, 4) == "<!--") {
            std::size_t end = html.find("-->", pos + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (pos + 1 < html.size() && (html[pos + 1] == '!' || html[pos + 1] == '?')) {
            std::size_t end = html.find('>', pos);
            pos = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        if (pos + 1 >= html.size() || !(std::isalpha(static_cast<unsigned char>(html[pos + 1])) || html[pos + 1] == '/')) {
            // A lone '<' is text.
            if (hidden.empty() && !inTitle) b.text("<");
            ++pos;
            continue;
        }
        Tag tag = readTag(html, pos);
        if (tag.name == "title") {
            inTitle = !tag.closing;
            continue;
        }
        if (!hidden.empty()) {
            if (tag.closing && tag.name == hidden) hidden.clear();
            continue;
        }
        if (hiddenTags().count(tag.name)) {
            if (!tag.closing && !tag.selfClosing) hidden = tag.name;
            continue;
        }
        if (tag.name == "a") {
            if (tag.closing) b.endLink();
            else if (auto href = tag.attributes.find("href"); href != tag.attributes.end()) b.startLink(trimmed(href->second));
            continue;
        }
        if (tag.name == "img" && !tag.closing) {
            if (auto alt = tag.attributes.find("alt"); alt != tag.attributes.end() && !trimmed(alt->second).empty())
                b.text(" " + trimmed(alt->second) + " ");
            continue;
        }
        if (blockTags().count(tag.name)) b.block(tag.name, tag.closing);
    }
    b.endBlock();
    b.page.title = trimmed(title);
    for (auto& link : b.page.links) link.text = trimmed(link.text);
    return std::move(b.page);
}

HtmlPage HtmlPage::fromPlainText(std::string_view text) {
    HtmlPage page;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) page.blocks.push_back({BlockStyle::Preformatted, {{line, -1}}});
        start = end + 1;
    }
    return page;
}

std::string HtmlPage::text() const {
    std::string out;
    for (const auto& block : blocks) {
        if (!out.empty()) out += '\n';
        if (block.style == BlockStyle::ListItem) out += "• ";
        for (const auto& run : block.runs) out += run.text;
    }
    return out;
}

}  // namespace ui
