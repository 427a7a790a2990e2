#include "platform/gfx/ShapedText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <utility>

#include "platform/gfx/PangoText.h"
#include "platform/gfx/WordShapes.h"

namespace gfx {

namespace {

enum class Script { common, latin, cyrillic };

// Characters the primary fonts hold, written left to right, that no shaping joins across a
// space; nullopt for any other.
std::optional<Script> simpleScript(char32_t c) {
    if (c >= 0x20 && c < 0x7F) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Script::latin;
        return Script::common;
    }
    if (c == '\n') return Script::common;
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return Script::latin;
    if (c >= 0x410 && c <= 0x44F) return Script::cyrillic;
    if (c == 0x401 || c == 0x451) return Script::cyrillic;  // Ё ё
    if (c == 0xAB || c == 0xBB || c == 0x2013 || c == 0x2014 || c == 0x2026) return Script::common;
    return std::nullopt;
}

}  // namespace

bool ShapedText::shapeSimply(const AttributedString& text) {
    const std::string& str = text.string();
    if (str.empty() || str.front() == '\n' || str.back() == '\n' || str.find("\n\n") != std::string::npos) return false;
    const auto attributeRuns = text.runs();
    const Font& font = attributeRuns.front().attributes.font;
    for (const auto& r : attributeRuns)
        if (!(r.attributes.font == font)) return false;

    std::vector<char32_t> cps;
    std::vector<Script> scripts;
    std::vector<std::uint32_t> byteOf;
    cps.reserve(str.size());
    scripts.reserve(str.size());
    byteOf.reserve(str.size() + 1);
    for (std::size_t i = 0; i < str.size();) {
        byteOf.push_back(static_cast<std::uint32_t>(i));
        const char32_t c = core::utf16::decode(str, i);
        const auto script = simpleScript(c);
        if (!script) return false;
        cps.push_back(c);
        scripts.push_back(*script);
    }
    byteOf.push_back(static_cast<std::uint32_t>(str.size()));
    const std::size_t count = cps.size();  // every character is one unit
    // A common character takes the script of the letters before it (or, at the start, of the
    // first letters after it), as the engine's itemizer gives it.
    {
        Script current = Script::common;
        for (Script s : scripts)
            if (s != Script::common) {
                current = s;
                break;
            }
        for (auto& s : scripts) {
            if (s == Script::common) s = current;
            else current = s;
        }
    }
    // Where the attributes change the engine shapes apart.
    std::vector<bool> runStarts(count + 1, false);
    for (const auto& r : attributeRuns)
        if (r.range.location < count) runStarts[r.range.location] = true;

    WordShapes& shapes = WordShapes::forThread();
    PangoFont* pangoFont = shapes.font(font);
    if (!pangoFont) return false;
    const auto& metrics = shapes.metrics(pangoFont);
    const std::uint16_t fontAt = fontIndex(pangoFont);
    glyphs_.reserve(count);

    std::vector<PangoLogAttr> attrs(count + 1);
    pango_get_log_attrs(str.data(), static_cast<int>(str.size()), -1, pango_language_from_string("en"), attrs.data(),
                        static_cast<int>(attrs.size()));
    chars_.resize(count);
    runs_.push_back({metrics.ascent, metrics.descent});
    for (std::size_t i = 0; i < count; ++i) {
        chars_[i].unit = static_cast<std::uint32_t>(i);
        chars_[i].lineBreakBefore = attrs[i].is_line_break;
        chars_[i].charBreakBefore = attrs[i].is_char_break;
        chars_[i].white = attrs[i].is_white;
    }
    Paragraph p;
    p.ascent = metrics.ascent;
    p.descent = metrics.descent;
    for (std::size_t i = 0; i < count;) {
        const char32_t c = cps[i];
        if (c == '\n') {
            p.end = static_cast<std::uint32_t>(i);
            paragraphs_.push_back(p);
            p.first = static_cast<std::uint32_t>(i + 1);
            p.width = 0;
            ++i;
            continue;
        }
        if (c == ' ') {
            chars_[i].advance = metrics.space;
            glyphs_.push_back({metrics.spaceGlyph, metrics.space, 0, 0, static_cast<std::uint32_t>(i), fontAt, 0});
            p.width += metrics.space;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < count && cps[end] != ' ' && cps[end] != '\n' && scripts[end] == scripts[i] && !runStarts[end]) ++end;
        // The spaces beside the word are shaped with it when the engine shapes them in the same
        // item: the same script and attributes.
        const bool spaceBefore = i > 0 && cps[i - 1] == ' ' && scripts[i - 1] == scripts[i] && !runStarts[i];
        const bool spaceAfter = end < count && cps[end] == ' ' && scripts[end] == scripts[i] && !runStarts[end];
        const auto& word = shapes.word(pangoFont, scripts[i] == Script::cyrillic,
                                       std::string_view(str).substr(byteOf[i], byteOf[end] - byteOf[i]), spaceBefore,
                                       spaceAfter);
        if (spaceBefore && word.spaceBefore != chars_[i - 1].advance) {
            // The space before is the last glyph so far.
            p.width += word.spaceBefore - chars_[i - 1].advance;
            chars_[i - 1].advance = word.spaceBefore;
            glyphs_.back().width = word.spaceBefore;
        }
        for (std::size_t k = i; k < end && k - i < word.widths.size(); ++k) {
            chars_[k].advance = word.widths[k - i];
            p.width += word.widths[k - i];
        }
        for (Glyph g : word.glyphs) {
            g.ch += static_cast<std::uint32_t>(i);
            g.font = fontAt;
            glyphs_.push_back(g);
        }
        i = end;
    }
    p.end = static_cast<std::uint32_t>(count);
    paragraphs_.push_back(p);
    for (std::size_t i = 0; i < paragraphs_.size(); ++i)
        paragraphs_[i].next = i + 1 < paragraphs_.size() ? paragraphs_[i + 1].first : static_cast<std::uint32_t>(count);
    return true;
}

ShapedText::ShapedText(const AttributedString& text) : length_(text.length()), lineSpacing_(text.lineSpacing()) {
    if (shapeSimply(text)) return;
    // One unwrapped layout itemizes and shapes every paragraph once, with the thread's fonts
    // and fallbacks; each of its lines is one whole paragraph.
    std::vector<std::uint32_t> unitToByte;
    PangoLayout* layout = pango::newLayout(text, 0, unitToByte);
    const char* str = pango_layout_get_text(layout);

    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    const std::size_t count = attrCount > 0 ? static_cast<std::size_t>(attrCount - 1) : 0;
    chars_.resize(count);
    // The character at each byte where one starts.
    std::vector<std::uint32_t> charAtByte(unitToByte.back() + 1, 0);
    for (std::size_t unit = 0, ch = 0; unit + 1 < unitToByte.size(); ++unit) {
        if (unit > 0 && unitToByte[unit] == unitToByte[unit - 1]) continue;  // second half of a pair
        if (ch >= count) break;
        chars_[ch].unit = static_cast<std::uint32_t>(unit);
        chars_[ch].lineBreakBefore = attrs[ch].is_line_break;
        chars_[ch].charBreakBefore = attrs[ch].is_char_break;
        chars_[ch].white = attrs[ch].is_white;
        charAtByte[unitToByte[unit]] = static_cast<std::uint32_t>(ch);
        ++ch;
    }
    charAtByte[unitToByte.back()] = static_cast<std::uint32_t>(count);

    std::vector<int> widths;
    // The distinct vertical extents of glyphs, each kept once.
    std::map<std::pair<std::int32_t, std::int32_t>, std::uint16_t> seen;
    auto extentOf = [&](PangoFont* font, PangoGlyph glyph) -> std::uint16_t {
        PangoRectangle logical{};
        pango_font_get_glyph_extents(font, glyph, nullptr, &logical);
        const Run extent{-logical.y, logical.y + logical.height};
        auto [it, added] = seen.try_emplace({extent.ascent, extent.descent}, 0);
        if (added) {
            if (runs_.size() >= 0xFFFF) needsEngine_ = true;
            it->second = static_cast<std::uint16_t>(std::min<std::size_t>(runs_.size(), 0xFFFF));
            runs_.push_back(extent);
        }
        return it->second;
    };
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        if (line->resolved_dir == PANGO_DIRECTION_RTL) needsEngine_ = true;
        Paragraph p;
        p.first = charAtByte[static_cast<std::size_t>(line->start_index)];
        p.end = charAtByte[static_cast<std::size_t>(line->start_index + line->length)];
        p.ascent = -logical.y;
        p.descent = logical.y + logical.height;
        p.width = logical.width;
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            if (run->item->analysis.level % 2) needsEngine_ = true;
            // Every glyph of a font reaches as high as the font, except a missing glyph's box,
            // which has its own height: a line's extent is that of the glyphs on it.
            PangoFont* font = run->item->analysis.font;
            PangoGlyphString* glyphs = run->glyphs;
            const std::uint16_t fontAt = fontIndex(font);
            // The engine moves a run by the difference between its baseline and that of the
            // line's first run; a paragraph's first run is on the line's own baseline.
            std::uint8_t baselineAt = 0;
            {
                const std::int32_t b = -run->y_offset;
                auto it = std::find(baselines_.begin(), baselines_.end(), b);
                if (it == baselines_.end()) {
                    if (baselines_.size() > 0xFF) needsEngine_ = true;
                    else baselines_.push_back(b);
                    it = baselines_.end() - 1;
                }
                baselineAt = static_cast<std::uint8_t>(it - baselines_.begin());
            }
            for (int g = 0; g < glyphs->num_glyphs; ++g) {
                const PangoGlyphInfo& info = glyphs->glyphs[g];
                const std::size_t byte = static_cast<std::size_t>(run->item->offset + glyphs->log_clusters[g]);
                glyphs_.push_back({info.glyph, info.geometry.width, info.geometry.x_offset, info.geometry.y_offset,
                                   byte < charAtByte.size() ? charAtByte[byte] : static_cast<std::uint32_t>(count),
                                   fontAt, baselineAt, info.attr.is_cluster_start != 0, info.attr.is_color != 0});
            }
            int known = 0;
            while (known < glyphs->num_glyphs && (glyphs->glyphs[known].glyph & PANGO_GLYPH_UNKNOWN_FLAG)) ++known;
            const std::uint16_t base = extentOf(font, known < glyphs->num_glyphs ? glyphs->glyphs[known].glyph
                                                                                 : glyphs->num_glyphs ? glyphs->glyphs[0].glyph
                                                                                                      : PANGO_GLYPH_EMPTY);
            widths.assign(static_cast<std::size_t>(run->item->num_chars), 0);
            pango_glyph_item_get_logical_widths(run, str, widths.data());
            const std::uint32_t first = charAtByte[static_cast<std::size_t>(run->item->offset)];
            for (std::size_t k = 0; k < widths.size() && first + k < count; ++k) {
                chars_[first + k].advance = widths[k];
                chars_[first + k].run = base;
            }
            for (int g = 0; g < glyphs->num_glyphs; ++g) {
                if (!(glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
                const std::size_t byte = static_cast<std::size_t>(run->item->offset + glyphs->log_clusters[g]);
                if (byte < charAtByte.size() && charAtByte[byte] < count)
                    chars_[charAtByte[byte]].run = extentOf(font, glyphs->glyphs[g].glyph);
            }
        }
        paragraphs_.push_back(p);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    for (std::size_t i = 0; i < paragraphs_.size(); ++i)
        paragraphs_[i].next = i + 1 < paragraphs_.size() ? paragraphs_[i + 1].first : static_cast<std::uint32_t>(count);
    if (needsEngine_) {
        // Laid out and drawn by the engine at each width: the glyphs would only take room.
        glyphs_ = {};
        for (PangoFont* f : fonts_) g_object_unref(f);
        fonts_.clear();
    }
}

ShapedText::~ShapedText() {
    for (PangoFont* f : fonts_) g_object_unref(f);
}

std::uint16_t ShapedText::fontIndex(PangoFont* font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font) return static_cast<std::uint16_t>(i);
    if (!font || fonts_.size() >= 0xFFFF) {
        needsEngine_ = true;  // no font, or more than a glyph can name: the engine draws it
        return 0;
    }
    fonts_.push_back(static_cast<PangoFont*>(g_object_ref(font)));
    return static_cast<std::uint16_t>(fonts_.size() - 1);
}

namespace {

// The texts a thread shaped last: a message is measured, cut and shown from the same text
// several times in a row. Bounded in entries and in bytes of text.
struct Cache {
    static constexpr std::size_t kEntries = 64;
    static constexpr std::size_t kBytes = 1 << 20;
    struct Entry {
        std::size_t hash;
        std::string text;
        std::vector<AttributedString::Run> runs;
        double spacing;
        std::shared_ptr<const ShapedText> shaped;
    };
    std::list<Entry> entries;
    std::size_t bytes = 0;
};

std::size_t hashOf(const AttributedString& text) {
    std::size_t h = std::hash<std::string>{}(text.string());
    h ^= std::hash<double>{}(text.lineSpacing()) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

std::shared_ptr<const ShapedText> ShapedText::of(const AttributedString& text) {
    thread_local Cache cache;
    if (text.string().size() > Cache::kBytes / 4) return std::make_shared<const ShapedText>(text);
    const std::size_t hash = hashOf(text);
    auto runs = text.runs();
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if (it->hash != hash || it->spacing != text.lineSpacing() || it->text != text.string()) continue;
        if (it->runs.size() != runs.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < runs.size(); ++i)
            same = it->runs[i].range == runs[i].range && it->runs[i].attributes == runs[i].attributes;
        if (!same) continue;
        cache.entries.splice(cache.entries.begin(), cache.entries, it);
        return it->shaped;
    }
    auto shaped = std::make_shared<const ShapedText>(text);
    cache.entries.push_front({hash, text.string(), std::move(runs), text.lineSpacing(), shaped});
    cache.bytes += text.string().size();
    while (cache.entries.size() > Cache::kEntries || cache.bytes > Cache::kBytes) {
        cache.bytes -= cache.entries.back().text.size();
        cache.entries.pop_back();
    }
    return shaped;
}

}  // namespace gfx
