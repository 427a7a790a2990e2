#include "platform/gfx/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/gfx/Context.h"
#include "platform/gfx/LineBreaker.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/ShapedText.h"

namespace gfx {
namespace {

constexpr double kScale = PANGO_SCALE;

std::atomic<bool> engineOnly{false};

// A colour channel as the engine's renderer gets it from a colour attribute: rounded to 16 bits.
double channel(double v) { return std::lround(std::clamp(v, 0.0, 1.0) * 65535) / 65535.0; }

}  // namespace

void TextLayout::setEngineOnly(bool on) { engineOnly = on; }

TextLayout::TextLayout(const AttributedString& text, double width) : text_(text), width_(width) {
    if (engineOnly) {
        linesFromEngine();
        return;
    }
    auto shaped = ShapedText::of(text);
    if (shaped->needsEngine()) {
        linesFromEngine();
        return;
    }
    const auto& chars = shaped->chars();
    const auto broken = breakLines(*shaped, width > 0 ? static_cast<std::int32_t>(std::lround(width * kScale)) : 0);
    const int spacing = static_cast<int>(std::lround(text.lineSpacing() * kScale));
    lines_.reserve(broken.size());
    lineChars_.reserve(broken.size());
    int top = 0;
    for (const auto& b : broken) {
        lineChars_.push_back(b.firstChar);
        Line l;
        l.origin = {0, (top + b.ascent) / kScale};
        l.ascent = b.ascent / kScale;
        l.descent = b.descent / kScale;
        l.width = b.width / kScale;
        l.range.location = b.firstChar < chars.size() ? chars[b.firstChar].unit : text.length();
        l.paragraphStart = b.paragraphStart;
        lines_.push_back(l);
        top += b.ascent + b.descent + spacing;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::size_t end = i + 1 < lines_.size() ? lines_[i + 1].range.location : text.length();
        lines_[i].range.length = end - std::min(end, lines_[i].range.location);
    }
    shaped_ = std::move(shaped);
}

PangoLayout* TextLayout::engine() const {
    if (!layout_) layout_ = pango::newLayout(text_, width_, unitToByte_);
    return layout_;
}

void TextLayout::linesFromEngine() {
    PangoLayoutIter* iter = pango_layout_get_iter(engine());
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle inLayout, logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &inLayout);
        pango_layout_line_get_extents(line, nullptr, &logical);
        Line l;
        l.origin = {inLayout.x / kScale, pango_layout_iter_get_baseline(iter) / kScale};
        l.ascent = -logical.y / kScale;
        l.descent = (logical.y + logical.height) / kScale;
        l.width = logical.width / kScale;
        l.range.location = unitForByte(static_cast<std::size_t>(line->start_index));
        l.paragraphStart = line->is_paragraph_start;
        lines_.push_back(l);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::size_t end = i + 1 < lines_.size() ? lines_[i + 1].range.location : text_.length();
        lines_[i].range.length = end - std::min(end, lines_[i].range.location);
    }
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

std::size_t TextLayout::byteForUnit(std::size_t unit) const {
    return unitToByte_[std::min(unit, unitToByte_.size() - 1)];
}

std::size_t TextLayout::unitForByte(std::size_t byte) const {
    auto it = std::lower_bound(unitToByte_.begin(), unitToByte_.end(), static_cast<std::uint32_t>(byte));
    return std::min(static_cast<std::size_t>(it - unitToByte_.begin()), unitToByte_.size() - 1);
}

bool TextLayout::sameAtWiderWidths() const {
    // Breaking is greedy, so a line that fits is never broken at a greater width.
    if (width_ <= 0) return true;
    for (const auto& l : lines_) {
        if (!l.paragraphStart || l.origin.x != 0 || !(l.width < width_)) return false;
    }
    return true;
}

Size TextLayout::suggestedSize(double maxHeight) const {
    Size s;
    for (const auto& l : lines_) {
        if (l.bottom() > maxHeight) break;
        s.width = std::max(s.width, l.origin.x + l.width);
        s.height = l.bottom();
    }
    return s;
}

std::size_t TextLayout::stringIndexForPosition(std::size_t lineIndex, double x) const {
    if (lineIndex >= lines_.size()) return text_.length();
    const Line& l = lines_[lineIndex];
    PangoLayoutLine* line = pango_layout_get_line_readonly(engine(), static_cast<int>(lineIndex));
    if (!line) return l.range.end();
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(line, static_cast<int>(std::lround((x - l.origin.x) * kScale)), &index, &trailing);
    const char* text = pango_layout_get_text(engine());
    const char* at = g_utf8_offset_to_pointer(text + index, trailing);
    return std::clamp(unitForByte(static_cast<std::size_t>(at - text)), l.range.location, l.range.end());
}

std::optional<std::size_t> TextLayout::characterIndexAtPoint(Point p) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (p.y < l.top() || p.y > l.bottom()) continue;
        if (p.x < l.origin.x || p.x > l.origin.x + l.width) return std::nullopt;
        PangoLayoutLine* line = pango_layout_get_line_readonly(engine(), static_cast<int>(i));
        if (!line) return std::nullopt;
        int index = 0, trailing = 0;
        if (!pango_layout_line_x_to_index(line, static_cast<int>(std::lround((p.x - l.origin.x) * kScale)), &index,
                                          &trailing))
            return std::nullopt;
        return unitForByte(static_cast<std::size_t>(index));
    }
    return std::nullopt;
}

Rect TextLayout::caretRect(std::size_t unit) const {
    PangoLayout* layout = engine();
    unit = std::min(unit, unitToByte_.size() - 1);
    PangoRectangle strong{};
    const int byte = static_cast<int>(byteForUnit(unit));
    pango_layout_get_cursor_pos(layout, byte, &strong, nullptr);
    // The caret spans its whole line: the cursor's own height is that of the run it stands in,
    // which falls short of a line that a taller run (an emoji) makes higher.
    int line = -1;
    pango_layout_index_to_line_x(layout, byte, FALSE, &line, nullptr);
    if (line >= 0 && static_cast<std::size_t>(line) < lines_.size()) {
        const Line& l = lines_[static_cast<std::size_t>(line)];
        return {strong.x / kScale, l.top(), 0, l.bottom() - l.top()};
    }
    return {strong.x / kScale, strong.y / kScale, 0, strong.height / kScale};
}

void TextLayout::draw(Context& context, const Rect& rect) const {
    if (shaped_) drawGlyphs(context, rect);
    else drawWithEngine(context, rect);
}

void TextLayout::drawGlyphs(Context& context, const Rect& rect) const {
    using Glyph = ShapedText::Glyph;
    const auto& glyphs = shaped_->glyphs();
    const auto& chars = shaped_->chars();
    const auto runs = text_.runs();
    auto unitOf = [&](const Glyph& g) { return g.ch < chars.size() ? chars[g.ch].unit : text_.length(); };
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    const bool faded = context.alpha() < 1;
    if (faded) cairo_push_group(cr);
    PangoGlyphString* string = pango_glyph_string_new();
    std::size_t run = 0;
    auto g = glyphs.begin();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.bottom() > rect.height() + 1e-6) break;
        const std::uint32_t end =
            i + 1 < lineChars_.size() ? lineChars_[i + 1] : static_cast<std::uint32_t>(chars.size());
        g = std::lower_bound(g, glyphs.end(), lineChars_[i], [](const Glyph& a, std::uint32_t c) { return a.ch < c; });
        // The glyphs of one font and one colour at a time, each placed where the line put it:
        // a leading empty glyph as wide as the glyphs before it moves them there, so that every
        // position is the line's origin plus a whole number of Pango units, as the engine
        // draws them.
        std::int32_t x = 0;
        const std::int32_t lineBaseline = g != glyphs.end() ? shaped_->baseline(g->baseline) : 0;
        while (g != glyphs.end() && g->ch < end) {
            while (run + 1 < runs.size() && runs[run].range.end() <= unitOf(*g)) ++run;
            const std::size_t runEnd = run + 1 < runs.size() ? runs[run].range.end() : SIZE_MAX;
            auto e = g + 1;
            while (e != glyphs.end() && e->ch < end && e->font == g->font && e->baseline == g->baseline &&
                   unitOf(*e) < runEnd)
                ++e;
            const std::int32_t lowered = shaped_->baseline(g->baseline) - lineBaseline;
            pango_glyph_string_set_size(string, static_cast<int>(e - g) + 1);
            PangoGlyphInfo* out = string->glyphs;
            out[0] = {};
            out[0].glyph = PANGO_GLYPH_EMPTY;
            out[0].geometry.width = x;
            out[0].attr.is_cluster_start = 1;
            string->log_clusters[0] = 0;
            int k = 1;
            for (auto it = g; it != e; ++it, ++k) {
                out[k] = {};
                out[k].glyph = it->id;
                out[k].geometry.width = it->width;
                out[k].geometry.x_offset = it->xOffset;
                out[k].geometry.y_offset = it->yOffset + lowered;
                out[k].attr.is_cluster_start = it->clusterStart;
                out[k].attr.is_color = it->color;
                string->log_clusters[k] = 0;
                x += it->width;
            }
            if (const auto& c = runs[run].attributes.color)
                cairo_set_source_rgba(cr, channel(c->r), channel(c->g), channel(c->b), c->a < 1 ? channel(c->a) : 1.0);
            else cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, rect.x() + l.origin.x, rect.y() + l.origin.y);
            pango_cairo_show_glyph_string(cr, shaped_->font(g->font), string);
            g = e;
        }
    }
    pango_glyph_string_free(string);
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, context.alpha());
    }
    cairo_restore(cr);
}

void TextLayout::drawWithEngine(Context& context, const Rect& rect) const {
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    bool faded = context.alpha() < 1;
    if (faded) cairo_push_group(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayoutIter* iter = pango_layout_get_iter(engine());
    std::size_t i = 0;
    do {
        const Line& l = lines_[i++];
        if (l.bottom() > rect.height() + 1e-6) break;
        cairo_move_to(cr, rect.x() + l.origin.x, rect.y() + l.origin.y);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    } while (pango_layout_iter_next_line(iter) && i < lines_.size());
    pango_layout_iter_free(iter);
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, context.alpha());
    }
    cairo_restore(cr);
}

}  // namespace gfx
