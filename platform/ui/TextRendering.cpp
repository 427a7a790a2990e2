#include "platform/ui/TextRendering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf16.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/TextBlock.h"

namespace ui::text {

namespace {

std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string withoutBreak(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// No line of a control is wider than this, in points (a few screens' width).
constexpr double kWidestLine = 4096;
// The narrowest advance of a character that takes room, as a share of the font's size (thin
// letters and punctuation take about a quarter of it); twice as many units again cover marks
// and joiners that take none.
constexpr double kNarrowestAdvance = 0.2;

// The start of one line that holds everything of it a width can show, in whole characters:
// a longer text is never measured or shaped past what could show.
std::string shownStart(const std::string& line, const gfx::Font& font, double width) {
    const double room = width > 0 ? std::min(width, kWidestLine) : kWidestLine;
    const auto units = static_cast<std::size_t>(2 * room / (kNarrowestAdvance * std::max(1.0, font.pointSize()))) + 16;
    // A UTF-8 byte per unit at least: only a longer text can hold more units.
    if (line.size() <= units) return line;
    return core::utf16::substr(line, 0, units);
}

bool truncates(LineBreakMode m) {
    return m == LineBreakMode::TailTruncation || m == LineBreakMode::HeadTruncation ||
           m == LineBreakMode::MiddleTruncation;
}

}  // namespace

double lineWidth(const std::string& line, const gfx::Font& font) {
    if (line.empty()) return 0;
    gfx::TextLayout layout(gfx::AttributedString(line, font), 0);
    return layout.suggestedSize().width;
}

std::string truncateTail(const std::string& line, const gfx::Font& font, double width) {
    if (lineWidth(line, font) <= width) return line;
    std::size_t lo = 0, hi = core::utf16::length(line);
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        if (lineWidth(core::utf16::substr(line, 0, mid) + "…", font) <= width) lo = mid;
        else hi = mid - 1;
    }
    std::string head = core::utf16::substr(line, 0, lo);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    return head + "…";
}

std::vector<std::string> linesForWidth(const std::string& text, const gfx::Font& font, double width,
                                       int numberOfLines, LineBreakMode mode, double maxHeight) {
    if (text.empty()) return {};
    std::vector<std::string> lines;
    std::vector<std::size_t> starts;  // unit index where each line starts
    bool beyondShown = false;  // the one line was cut to what can show
    if (numberOfLines == 1 || width <= 0) {
        if (numberOfLines == 1) {
            std::string shown = shownStart(text, font, width);
            beyondShown = shown.size() < text.size();
            lines.push_back(oneLine(std::move(shown)));
            starts.push_back(0);
        } else {
            std::size_t pos = 0, unit = 0;
            while (true) {
                std::size_t nl = text.find('\n', pos);
                std::string piece = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
                lines.push_back(piece);
                starts.push_back(unit);
                if (nl == std::string::npos) break;
                unit += core::utf16::length(piece) + 1;
                pos = nl + 1;
            }
        }
    } else {
        gfx::TextLayout layout(gfx::AttributedString(text, font), width);
        for (auto& l : layout.lines()) {
            lines.push_back(withoutBreak(core::utf16::substr(text, l.range)));
            starts.push_back(l.range.location);
        }
    }
    std::size_t limit = lines.size();
    if (numberOfLines > 0) limit = std::min<std::size_t>(limit, static_cast<std::size_t>(numberOfLines));
    double lh = font.lineHeight();
    if (std::isfinite(maxHeight) && lh > 0)
        limit = std::min(limit, std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(maxHeight / lh + 1e-6))));
    bool cut = limit < lines.size();
    lines.resize(limit);
    if (truncates(mode) && width > 0 && !lines.empty()) {
        std::string& last = lines.back();
        std::string rest = cut ? oneLine(shownStart(core::utf16::substr(text, starts[limit - 1]), font, width)) : last;
        if (cut || beyondShown || lineWidth(last, font) > width) last = truncateTail(rest, font, width);
    }
    return lines;
}

Size sizeOfLines(const std::vector<std::string>& lines, const gfx::Font& font) {
    double w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(l, font));
    return {std::ceil(w), std::ceil(font.lineHeight() * static_cast<double>(lines.size()))};
}

void drawLines(gfx::Context& context, const std::vector<std::string>& lines, const gfx::Font& font,
               const gfx::Color& color, TextAlignment alignment, const Rect& rect) {
    TextBlock(lines, font, color).draw(context, alignment, rect);
}

}  // namespace ui::text
