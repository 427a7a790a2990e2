#pragma once
// The shaped widths of single words of plain Latin or Cyrillic text in one font, kept per
// thread: a conversation uses the same few thousand words again and again, and a word shapes
// the same wherever it stands between the same neighbours: no ligature of such text crosses a
// space, and the kerning across one is shaped with the spaces beside the word.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/ShapedText.h"

typedef struct _PangoFont PangoFont;

namespace gfx {

class WordShapes {
public:
    // This thread's words.
    static WordShapes& forThread();
    WordShapes() = default;
    ~WordShapes();
    WordShapes(const WordShapes&) = delete;
    WordShapes& operator=(const WordShapes&) = delete;

    // The font the engine shapes plain text of this font in (null when none loads); kept for
    // the thread's life.
    PangoFont* font(const Font& font);

    // A word shaped as the engine shapes an item of that script in that font, with the spaces
    // beside it in the same item: each character's share of its width (Pango units), its
    // glyphs, whose `ch` counts from the word's first character and whose `font` is 0, and the
    // width of the space before it, which a pair the font kerns across a space can change.
    struct Word {
        std::vector<std::int32_t> widths;
        std::vector<ShapedText::Glyph> glyphs;
        std::int32_t spaceBefore = 0;
    };
    const Word& word(PangoFont* font, bool cyrillic, std::string_view word, bool spaceBefore, bool spaceAfter);

    // What the font's glyphs reach above and below the baseline, and a space's width and glyph.
    struct Metrics {
        std::int32_t ascent = 0, descent = 0, space = 0;
        std::uint32_t spaceGlyph = 0;
    };
    const Metrics& metrics(PangoFont* font);

private:
    static constexpr std::size_t kMaxWords = 1 << 16;
    std::unordered_map<std::string, Word> words_;
    std::unordered_map<PangoFont*, Metrics> metrics_;
    std::unordered_map<std::string, PangoFont*> fonts_;
    std::string key_;
};

}  // namespace gfx
