#include "platform/gfx/WordShapes.h"

#include <pango/pangocairo.h>

#include "platform/gfx/FontSystem.h"

namespace gfx {
namespace {

// The word shaped between the spaces that stand beside it in the same item, so that a pair the
// font kerns across a space ("Y" after one, "r" before one) is kerned as the engine kerns it.
WordShapes::Word shape(PangoFont* font, bool cyrillic, std::string_view word, bool spaceBefore, bool spaceAfter) {
    PangoAnalysis analysis{};
    analysis.font = font;
    analysis.level = 0;
    analysis.gravity = PANGO_GRAVITY_SOUTH;
    analysis.script = cyrillic ? PANGO_SCRIPT_CYRILLIC : PANGO_SCRIPT_LATIN;
    analysis.language = pango_script_get_sample_language(static_cast<PangoScript>(analysis.script));
    if (!cyrillic) analysis.language = pango_language_from_string("en");
    std::string text;
    text.reserve(word.size() + 2);
    if (spaceBefore) text += ' ';
    text += word;
    if (spaceAfter) text += ' ';
    PangoGlyphString* glyphs = pango_glyph_string_new();
    const int length = static_cast<int>(text.size());
    pango_shape_with_flags(text.data(), length, text.data(), length, &analysis, glyphs, PANGO_SHAPE_NONE);
    WordShapes::Word out;
    const auto all = static_cast<std::size_t>(g_utf8_strlen(text.data(), length));
    const std::size_t first = spaceBefore ? 1 : 0;
    const std::size_t count = all - first - (spaceAfter ? 1 : 0);
    std::vector<int> widths(all, 0);
    pango_glyph_string_get_logical_widths(glyphs, text.data(), length, 0, widths.data());
    if (spaceBefore) out.spaceBefore = widths[0];
    out.widths.assign(widths.begin() + static_cast<std::ptrdiff_t>(first),
                      widths.begin() + static_cast<std::ptrdiff_t>(first + count));
    // Each glyph's character, from its byte offset: one pass over the word gives every byte's
    // character, so a word of any length costs time in proportion to it.
    std::vector<std::uint32_t> characterAt(text.size() + 1, 0);
    std::uint32_t character = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++character;
        characterAt[at] = character;
    }
    characterAt[text.size()] = static_cast<std::uint32_t>(all);
    out.glyphs.reserve(static_cast<std::size_t>(glyphs->num_glyphs));
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
        const PangoGlyphInfo& info = glyphs->glyphs[g];
        const int cluster = glyphs->log_clusters[g];
        const std::size_t ch = cluster >= 0 && cluster <= length ? characterAt[static_cast<std::size_t>(cluster)] : all;
        if (ch < first || ch >= first + count) continue;
        out.glyphs.push_back({info.glyph, info.geometry.width, info.geometry.x_offset, info.geometry.y_offset,
                              static_cast<std::uint32_t>(ch - first), 0, 0, info.attr.is_cluster_start != 0,
                              info.attr.is_color != 0});
    }
    pango_glyph_string_free(glyphs);
    return out;
}

}  // namespace

PangoFont* WordShapes::font(const Font& font) {
    key_ = font.name();
    key_ += '/';
    key_ += std::to_string(font.pointSize());
    auto it = fonts_.find(key_);
    if (it != fonts_.end()) return it->second;
    PangoFont* loaded = pango_context_load_font(fonts::threadContext(), font.description());
    return fonts_.emplace(key_, loaded).first->second;
}

WordShapes::~WordShapes() {
    for (auto& [font, metrics] : metrics_) g_object_unref(font);
    for (auto& [name, font] : fonts_)
        if (font) g_object_unref(font);
}

WordShapes& WordShapes::forThread() {
    thread_local WordShapes shapes;
    return shapes;
}

const WordShapes::Word& WordShapes::word(PangoFont* font, bool cyrillic, std::string_view word, bool spaceBefore,
                                         bool spaceAfter) {
    key_.assign(reinterpret_cast<const char*>(&font), sizeof font);
    key_ += static_cast<char>((cyrillic ? 1 : 0) | (spaceBefore ? 2 : 0) | (spaceAfter ? 4 : 0));
    key_ += word;
    auto it = words_.find(key_);
    if (it != words_.end()) return it->second;
    if (words_.size() >= kMaxWords) words_.clear();
    return words_.emplace(key_, shape(font, cyrillic, word, spaceBefore, spaceAfter)).first->second;
}

const WordShapes::Metrics& WordShapes::metrics(PangoFont* font) {
    auto it = metrics_.find(font);
    if (it != metrics_.end()) return it->second;
    g_object_ref(font);  // the words shaped in it are keyed by its address
    Metrics m;
    PangoAnalysis analysis{};
    analysis.font = font;
    analysis.gravity = PANGO_GRAVITY_SOUTH;
    analysis.script = PANGO_SCRIPT_LATIN;
    analysis.language = pango_language_from_string("en");
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_with_flags(" ", 1, " ", 1, &analysis, glyphs, PANGO_SHAPE_NONE);
    PangoRectangle logical{};
    pango_glyph_string_extents(glyphs, font, nullptr, &logical);
    m.ascent = -logical.y;
    m.descent = logical.y + logical.height;
    m.space = logical.width;
    if (glyphs->num_glyphs > 0) m.spaceGlyph = glyphs->glyphs[0].glyph;
    pango_glyph_string_free(glyphs);
    return metrics_.emplace(font, m).first->second;
}

}  // namespace gfx
