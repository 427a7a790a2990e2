#include "platform/gfx/AttributedString.h"

#include <algorithm>

namespace gfx {

AttributedString::AttributedString(std::string text, const Font& font)
    : text_(std::move(text)), length_(core::utf16::length(text_)), marks_{Mark{0, {font, std::nullopt}}} {}

AttributedString::Range AttributedString::clamp(Range r) const {
    std::size_t loc = std::min(r.location, length_);
    return {loc, std::min(r.length, length_ - loc)};
}

std::vector<AttributedString::Run> AttributedString::runs() const {
    std::vector<Run> out;
    out.reserve(marks_.size());
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        std::size_t end = i + 1 < marks_.size() ? marks_[i + 1].start : length_;
        out.push_back({{marks_[i].start, end - marks_[i].start}, marks_[i].attributes});
    }
    return out;
}

const TextAttributes& AttributedString::attributesAt(std::size_t index) const {
    auto it = std::upper_bound(marks_.begin(), marks_.end(), index,
                               [](std::size_t i, const Mark& m) { return i < m.start; });
    return std::prev(it)->attributes;
}

std::size_t AttributedString::split(std::size_t index) {
    auto it = std::upper_bound(marks_.begin(), marks_.end(), index,
                               [](std::size_t i, const Mark& m) { return i < m.start; });
    auto at = std::prev(it);
    if (at->start == index) return std::size_t(at - marks_.begin());
    auto pos = marks_.insert(it, Mark{index, at->attributes});
    return std::size_t(pos - marks_.begin());
}

void AttributedString::merge() {
    std::vector<Mark> out;
    out.reserve(marks_.size());
    for (auto& m : marks_) {
        // Marks at or past the end hold no text, except the one that starts an empty string.
        if (!out.empty() && (m.start >= length_ || m.attributes == out.back().attributes)) continue;
        if (!out.empty() && out.back().start == m.start) {
            out.back() = std::move(m);
            continue;
        }
        out.push_back(std::move(m));
    }
    marks_ = std::move(out);
}

template <class F>
void AttributedString::apply(Range range, F&& f) {
    Range r = clamp(range);
    if (r.length == 0) return;
    std::size_t first = split(r.location);
    std::size_t last = r.end() < length_ ? split(r.end()) : marks_.size();
    for (std::size_t i = first; i < last; ++i) f(marks_[i].attributes);
    merge();
}

void AttributedString::setFont(Range r, const Font& font) {
    apply(r, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::setColor(Range r, const Color& color) {
    apply(r, [&](TextAttributes& a) { a.color = color; });
}

void AttributedString::setColor(const std::vector<Range>& ranges, const Color& color) {
    // Where coverage by the ranges changes, and where a run starts: the new runs' bounds.
    std::vector<std::pair<std::size_t, int>> edges;  // (index, +1 at a start / -1 at an end)
    for (Range range : ranges) {
        Range r = clamp(range);
        if (r.length == 0) continue;
        edges.push_back({r.location, +1});
        edges.push_back({r.end(), -1});
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end());
    std::vector<std::size_t> bounds;
    bounds.reserve(edges.size() + marks_.size());
    for (const auto& m : marks_) bounds.push_back(m.start);
    for (const auto& e : edges) bounds.push_back(e.first);
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    std::vector<Mark> out;
    out.reserve(bounds.size());
    std::size_t mark = 0, edge = 0;
    int covered = 0;
    for (std::size_t b : bounds) {
        if (b >= length_ && !out.empty()) break;
        while (mark + 1 < marks_.size() && marks_[mark + 1].start <= b) ++mark;
        while (edge < edges.size() && edges[edge].first <= b) covered += edges[edge++].second;
        Mark m{b, marks_[mark].attributes};
        if (covered > 0) m.attributes.color = color;
        out.push_back(std::move(m));
    }
    marks_ = std::move(out);
    merge();
}

void AttributedString::replaceCharacters(Range range, std::string_view text) {
    Range r = clamp(range);
    TextAttributes attrs = attributesAt(r.length > 0 || r.location == 0 ? r.location : r.location - 1);
    std::size_t inserted = core::utf16::length(text);
    std::vector<Run> before = runs();

    std::size_t from = core::utf16::byteOffset(text_, r.location);
    std::size_t to = core::utf16::byteOffset(text_, r.end());
    text_.replace(from, to - from, text);
    length_ = core::utf16::length(text_);

    // Runs before the range keep their place, the new text gets one run, runs after shift.
    std::vector<Mark> out;
    auto add = [&](std::size_t start, std::size_t end, const TextAttributes& a) {
        if (start < end) out.push_back({start, a});
    };
    for (const auto& run : before) add(run.range.location, std::min(run.range.end(), r.location), run.attributes);
    add(r.location, r.location + inserted, attrs);
    for (const auto& run : before) {
        std::size_t s = std::max(run.range.location, r.end());
        if (s < run.range.end()) add(s - r.length + inserted, run.range.end() - r.length + inserted, run.attributes);
    }
    if (out.empty()) out.push_back({0, attrs});
    marks_ = std::move(out);
    merge();
}

AttributedString AttributedString::substring(Range range) const {
    Range r = clamp(range);
    AttributedString out;
    out.text_ = core::utf16::substr(text_, r);
    out.length_ = core::utf16::length(out.text_);
    out.lineSpacing_ = lineSpacing_;
    out.marks_.clear();
    for (const auto& run : runs()) {
        std::size_t s = std::max(run.range.location, r.location), e = std::min(run.range.end(), r.end());
        if (s < e) out.marks_.push_back({s - r.location, run.attributes});
    }
    if (out.marks_.empty()) out.marks_.push_back({0, attributesAt(r.location)});
    out.merge();
    return out;
}

}  // namespace gfx
