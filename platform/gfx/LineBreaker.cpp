#include "platform/gfx/LineBreaker.h"

#include <algorithm>

namespace gfx {
namespace {

// A wrapped line [first, end) of a paragraph: its extents from the runs it touches.
BrokenLine lineOf(const ShapedText& text, std::uint32_t first, std::uint32_t end, bool start) {
    const auto& chars = text.chars();
    const auto& runs = text.runs();
    BrokenLine line;
    line.firstChar = first;
    line.paragraphStart = start;
    int lastRun = -1;
    for (std::uint32_t i = first; i < end; ++i) {
        line.width += chars[i].advance;
        if (chars[i].run != lastRun) {
            lastRun = chars[i].run;
            line.ascent = std::max(line.ascent, runs[chars[i].run].ascent);
            line.descent = std::max(line.descent, runs[chars[i].run].descent);
        }
    }
    if (end > first && chars[end - 1].white) line.width -= chars[end - 1].advance;
    return line;
}

}  // namespace

std::vector<BrokenLine> breakLines(const ShapedText& text, std::int32_t width) {
    const auto& chars = text.chars();
    std::vector<BrokenLine> lines;
    for (const auto& p : text.paragraphs()) {
        if (width <= 0 || p.width <= width) {
            lines.push_back({p.first, p.ascent, p.descent, p.width, true});
            continue;
        }
        std::uint32_t pos = p.first;
        bool start = true;
        while (pos < p.end) {
            // The furthest word break where the line's text fits.
            // A line may end past the width only by its final space, which takes no width
            // once wrapped. Later breaks only add text, so the scan stops at the first
            // character that overflows: the work per line is the line's length.
            std::int32_t total = 0;
            std::uint32_t wordBreak = pos;
            std::uint32_t i = pos;
            auto fitsBefore = [&](std::uint32_t at) {
                return total - (at > pos && chars[at - 1].white ? chars[at - 1].advance : 0) <= width;
            };
            for (; i < p.end; ++i) {
                if (i > pos && chars[i].lineBreakBefore) {
                    if (!fitsBefore(i)) break;
                    wordBreak = i;
                }
                total += chars[i].advance;
                if (total - (chars[i].white ? chars[i].advance : 0) > width) {
                    ++i;
                    break;
                }
            }
            if (i == p.end && fitsBefore(p.end)) {
                // The rest of the paragraph fits: its last line, as laid out whole.
                BrokenLine last = lineOf(text, pos, p.end, start);
                if (p.end > pos && chars[p.end - 1].white) last.width += chars[p.end - 1].advance;
                lines.push_back(last);
                pos = p.end;
                break;
            }
            std::uint32_t end = wordBreak;
            if (end == pos) {
                // A word longer than the line: as many characters as fit, at least one.
                std::int32_t w = 0;
                end = pos + 1;
                while (end < p.end && !chars[end].charBreakBefore) ++end;
                for (std::uint32_t k = pos; k < p.end; ++k) {
                    w += chars[k].advance;
                    if (w > width) break;
                    if (k + 1 > end && (k + 1 == p.end || chars[k + 1].charBreakBefore)) end = k + 1;
                }
            }
            lines.push_back(lineOf(text, pos, end, start));
            pos = end;
            start = false;
        }
    }
    return lines;
}

}  // namespace gfx
