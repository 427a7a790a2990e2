#include "SDK/text/UIFastLabelLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/core/Url.h"
#include "platform/gfx/TextLayout.h"

namespace {

struct Shared {
    core::DataDetector detector{core::DataDetector::Link | core::DataDetector::PhoneNumber};
};

std::once_flag sharedOnce;
const Shared* shared = nullptr;

// The height measuring may use: far taller than any message.
constexpr double kMaxHeight = 10000;
// Texts up to this many units are laid out whole; a longer one first as a prefix this long.
constexpr std::size_t kFirstPrefix = 8192;

// Whether the layout's lines settle everything a measurement reads: a line reaches past
// kMaxHeight, and it is not the layout's last (so the breaks before it do not depend on text
// further on).
bool fillsMeasuredHeight(const gfx::TextLayout& layout) {
    const auto& lines = layout.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].bottom() > kMaxHeight) return i + 1 < lines.size();
    return false;
}

// Lines past kMaxHeight are never measured, cut or shown, so a long text is laid out only as
// far as a prefix that fills that height. A prefix that falls short grows by the share of the
// height still missing, with a margin, so a second layout mostly suffices. The work then grows
// with the text only up to about a screenful of kMaxHeight, and never with the square of one
// long paragraph.
std::unique_ptr<gfx::TextLayout> layoutFillingHeight(const gfx::AttributedString& text, double width) {
    const std::size_t length = text.length();
    for (std::size_t take = kFirstPrefix;;) {
        // A prefix of more than half the text saves less than a second layout would cost.
        if (2 * take >= length || width <= 0) return std::make_unique<gfx::TextLayout>(text, width);
        auto layout = std::make_unique<gfx::TextLayout>(text.substring({0, take}), width);
        if (fillsMeasuredHeight(*layout)) return layout;
        const double reached = layout->lines().empty() ? 0 : layout->lines().back().bottom();
        const double growth = std::clamp(1.25 * kMaxHeight / std::max(reached, 1.0), 2.0, 16.0);
        take = static_cast<std::size_t>(static_cast<double>(take) * growth);
    }
}

// The font's own leading once more between lines.
double spacingFor(const gfx::Font& font) { return font.lineHeight() - font.ascender() + font.descender(); }

// The advance of a character in ordinary text, as a share of the font's size, taken a little
// narrow (Latin and Cyrillic letters and spaces average about half of it): the preview's lines
// hold about their width over this. Narrower text makes the part grow.
constexpr double kTypicalAdvance = 0.4;

// Whether the layout settles the cut under the line limit: a line's bottom passes the limit
// plus 54, and a line follows it, so the text further on can move none of the lines up to it.
bool decidesCut(const gfx::TextLayout& layout, double limit) {
    const auto& lines = layout.lines();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].bottom() > limit + 54) return true;
    return false;
}

// Most messages are short: when nothing wrapped in the narrower column, the wider one holds
// the same lines, and laying the text out again would only repeat the work.
bool landscapeReusesPortrait(const gfx::TextLayout& portrait, double wp, double wl) {
    return wl == wp || (wl > wp && portrait.sameAtWiderWidths());
}

// What one orientation's pass of the cut needs.
struct Pass {
    const gfx::TextLayout* layout;
    double width;       // maximum width of the orientation
    gfx::Size measured; // unrounded suggested size
    double limit;       // the line limit L
    double fullHeight;  // H, compared against L + 54
};

struct Cut {
    gfx::AttributedString line;
    gfx::Rect frame;
    gfx::Size size;
    core::utf16::Range range;
    FastAttributedStringSize::Size truncated;
};

std::optional<Cut> cut(const gfx::AttributedString& text, const Pass& p) {
    if (!(p.fullHeight > p.limit + 54)) return std::nullopt;
    // The lines' origins are measured from the bottom of a box as tall as the rounded-up
    // height, and each line's bottom from the top of the unrounded text.
    double boxHeight = std::ceil(p.measured.height);
    for (const auto& line : p.layout->lines()) {
        if (line.bottom() > boxHeight + 1e-6) break;  // only lines inside the box take part
        double originY = boxHeight - line.origin.y;
        double bottom = p.measured.height - originY + line.descent;
        if (!(bottom > p.limit)) continue;

        Cut c;
        c.line = text.substring(line.range);
        std::size_t n = c.line.length();
        if (n > 0) {
            // The last character becomes the ellipsis; a character of two units goes whole, so
            // no half of a surrogate pair is left behind.
            std::size_t last = n - 1;
            if (n >= 2) {
                std::u16string tail = core::utf16::toUtf16(core::utf16::substr(c.line.string(), n - 2, 2));
                if (tail.size() == 2 && tail[0] >= 0xD800 && tail[0] < 0xDC00 && tail[1] >= 0xDC00 && tail[1] < 0xE000)
                    last = n - 2;
            }
            c.line.replaceCharacters({last, n - last}, "…");
        }
        c.line.setColor({0, c.line.length()}, UIFastLabelLayout::textColor());
        c.frame = {line.origin.x, std::ceil(line.descent), p.measured.width, line.ascent + line.descent};
        c.size = {p.width, std::ceil(bottom)};
        c.range = line.range;
        c.truncated = {static_cast<float>(std::ceil(p.measured.width)), static_cast<float>(std::ceil(bottom))};
        return c;
    }
    return std::nullopt;
}

// Fills the object's sizes and cut lines from its layouts at the two widths (no landscape
// layout: the portrait one serves both).
FastAttributedStringSize measureLaidOut(FastAttributedString& s, const gfx::TextLayout& portrait,
                                        const gfx::TextLayout* landscapeOwn, double wp, double wl, bool truncation) {
    FastAttributedStringSize result;
    const bool sameWidth = wl == wp;
    const gfx::TextLayout& landscape = landscapeOwn ? *landscapeOwn : portrait;
    gfx::Size p = portrait.suggestedSize(kMaxHeight);
    gfx::Size l = landscapeOwn ? landscape.suggestedSize(kMaxHeight) : p;

    s.drawSizePortrait = {wp, std::ceil(p.height)};
    s.drawSizeLandscape = {wl, std::ceil(l.height)};
    result.portraitSize = {static_cast<float>(std::ceil(p.width)), static_cast<float>(std::ceil(p.height))};
    result.landscapeSize = {static_cast<float>(std::ceil(l.width)), static_cast<float>(std::ceil(l.height))};
    if (!truncation) return result;

    auto store = [](const std::optional<Cut>& c, std::optional<gfx::AttributedString>& line, gfx::Rect& frame,
                    gfx::Size& size, core::utf16::Range& range, FastAttributedStringSize::Size& truncated) {
        if (!c) {
            line.reset();
            frame = {};
            size = {};
            range = {};
            return;
        }
        line = c->line;
        frame = c->frame;
        size = c->size;
        range = c->range;
        truncated = c->truncated;
    };
    store(cut(s.attrString, {&portrait, wp, p, 70, p.height}), s.truncatedLinePortrait, s.truncatedLineFramePortrait,
          s.drawSizeTruncationPortrait, s.truncatedLinePortraitStart, result.portraitSizeTruncated);
    store(cut(s.attrString, {&landscape, wl, l, sameWidth ? 70.0 : 50.0, sameWidth ? p.height : l.height}),
          s.truncatedLineLandscape, s.truncatedLineFrameLandscape, s.drawSizeTruncationLandscape,
          s.truncatedLineLandscapeStart, result.landscapeSizeTruncated);
    return result;
}

}  // namespace

std::unique_ptr<gfx::TextLayout> UIFastLabelLayout::layoutForShowing(const gfx::AttributedString& text, double width) {
    return layoutFillingHeight(text, width);
}

void UIFastLabelLayout::createTextAttributes() {
    std::call_once(sharedOnce, [] { shared = new Shared; });  // lives for the process
}

const core::DataDetector& UIFastLabelLayout::detector() {
    createTextAttributes();
    return shared->detector;
}

namespace {

// The text's links: the custom ones, then those the detector finds in `scanned` (the text, or
// a longer text it starts), painted in the link colour. A found link that starts in the text
// and runs on past its end keeps its whole address, so a tap on its start opens all of it.
FastAttributedStringPtr withLinks(std::string text, std::string_view scanned, const gfx::Font& font,
                                  std::vector<FastAttributedStringCustomLink> customLinks) {
    auto result = std::make_shared<FastAttributedString>();
    result->attrString = gfx::AttributedString(std::move(text), font);
    // The font's own leading once more between lines.
    result->attrString.setLineSpacing(spacingFor(font));
    result->mutableLinks = std::move(customLinks);
    const std::size_t units = result->attrString.length();

    for (auto& match : UIFastLabelLayout::detector().matches(scanned)) {
        if (match.range.location >= units) continue;
        FastAttributedStringCustomLink link;
        link.range = {match.range.location, std::min(match.range.length, units - match.range.location)};
        if (match.type == core::DataDetector::PhoneNumber) {
            // Kept even when the number forms no valid URL: it still shows as a link. The number
            // is written as it reads ("+7 916 555-12-34"), and an address holds no spaces: the
            // link dials it without them.
            std::string number = match.phoneNumber;
            std::erase_if(number, [](char c) { return c == ' ' || c == '\t'; });
            std::string url = "tel://" + number;
            if (core::Url::parse(url)) link.url = std::move(url);
            link.resultType = FastAttributedStringCustomLink::kLinkResultType;
        } else if (!match.url.empty()) {
            link.url = std::move(match.url);
            link.resultType = match.type;
        } else {
            continue;
        }
        result->mutableLinks.push_back(std::move(link));
    }
    std::vector<core::utf16::Range> linkRanges;
    linkRanges.reserve(result->mutableLinks.size());
    for (const auto& link : result->mutableLinks) linkRanges.push_back(link.range);
    result->attrString.setColor(linkRanges, UIFastLabelLayout::linkColor());
    return result;
}

// Where the detector must look to find every link that starts in the first `bytes` of the
// text whole: an address runs on to the next white space, and a telephone number, which may
// hold a few spaces, is no longer than a line of digits.
std::size_t linkScanEnd(std::string_view text, std::size_t bytes) {
    constexpr std::size_t kLongestNumber = 64;
    auto nextSpace = [&](std::size_t from) {
        const std::size_t at = text.find_first_of(" \t\r\n", std::min(from, text.size()));
        return at == std::string_view::npos ? text.size() : at;
    };
    std::size_t end = nextSpace(nextSpace(bytes) + 1);
    end = std::max(end, std::min(text.size(), bytes + kLongestNumber));
    return nextSpace(end);
}

}  // namespace

FastAttributedStringPtr UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(
    std::string_view string, const gfx::Font& font, const std::vector<FastAttributedStringCustomLink>& customLinks) {
    if (string.empty()) return nullptr;
    createTextAttributes();
    return withLinks(std::string(string), string, font, customLinks);
}

FastAttributedStringSize UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
    const FastAttributedStringPtr& string, float maxPortraitWidth, float maxLandscapeWidth, bool truncation) {
    if (!string) return {};
    createTextAttributes();
    const double wp = maxPortraitWidth, wl = maxLandscapeWidth;
    auto portrait = layoutFillingHeight(string->attrString, wp);
    std::unique_ptr<gfx::TextLayout> landscape;
    if (!landscapeReusesPortrait(*portrait, wp, wl)) landscape = layoutFillingHeight(string->attrString, wl);
    return measureLaidOut(*string, *portrait, landscape.get(), wp, wl, truncation);
}

UIFastLabelLayout::Preview UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(
    std::string_view text, const gfx::Font& font, const std::vector<FastAttributedStringCustomLink>& customLinks,
    float maxPortraitWidth, float maxLandscapeWidth) {
    Preview result;
    if (text.empty()) return result;
    const std::string_view string = text;
    createTextAttributes();
    const double wp = maxPortraitWidth, wl = maxLandscapeWidth;
    const bool sameWidth = wl == wp;
    // Only the preview's lines can show: the first one whose bottom passes the limit plus 54
    // decides the cut, and one line after it proves that the text further on moves none of
    // them. Lay out a prefix about long enough for those lines, and double it while a width
    // still falls short.
    const double pitch = font.ascender() - font.descender() + spacingFor(font);
    auto unitsFor = [&](double width, double limit) {
        const double lines = std::ceil((limit + 54) / std::max(pitch, 1.0)) + 2;
        return static_cast<std::size_t>(lines * std::max(width, 1.0) / (kTypicalAdvance * font.pointSize())) + 1;
    };
    std::size_t take = std::max(unitsFor(wp, 70), unitsFor(wl, sameWidth ? 70 : 50));
    for (;; take *= 2) {
        // A cut inside a surrogate pair or a UTF-8 sequence moves back to the character's start.
        std::string prefix = core::utf16::substr(string, 0, take);
        const bool reachedEnd = prefix.size() == string.size();
        const bool whole = reachedEnd;
        gfx::AttributedString plain(std::move(prefix), font);
        plain.setLineSpacing(spacingFor(font));
        auto portrait = std::make_unique<gfx::TextLayout>(plain, wp);
        std::unique_ptr<gfx::TextLayout> landscape;
        if (!landscapeReusesPortrait(*portrait, wp, wl)) landscape = std::make_unique<gfx::TextLayout>(plain, wl);
        const bool enough = reachedEnd || (decidesCut(*portrait, 70) &&
                                      (sameWidth || decidesCut(landscape ? *landscape : *portrait, 50)));
        if (!enough) continue;

        // Links are painted in the laid-out text only (colours do not move lines, so the plain
        // text's layouts serve the built one), but found in as much of the rest as they can
        // run into, so a link the part cuts still opens whole.
        const std::size_t units = plain.length();
        std::vector<FastAttributedStringCustomLink> inside;
        for (const auto& link : customLinks)
            if (whole || link.range.location < units) inside.push_back(link);
        const std::size_t bytes = plain.string().size();
        result.text = withLinks(plain.string(), string.substr(0, linkScanEnd(string, bytes)), font, std::move(inside));
        result.size = measureLaidOut(*result.text, *portrait, landscape.get(), wp, wl, true);
        result.whole = whole;
        return result;
    }
}
