#pragma once
// An attributed string itemized and shaped once, with its break opportunities, so that its
// lines can be found for any width without shaping it again (see LineBreaker). Shaping goes
// through the same Pango context, fonts and fallbacks as any other text of the thread, so a
// paragraph that needs no wrapping keeps exactly the line Pango gives it.
//
// Text with any right-to-left run is marked `needsEngine`: its lines are reordered and aligned
// by the engine per width, so it is laid out by Pango at each width instead.
//
// The glyphs it was shaped into are kept for drawing, with their fonts, so that drawn text is
// not shaped again.
//
// Immutable once made; belongs to the thread that made it through the fonts it holds: draw it
// only there.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/AttributedString.h"

typedef struct _PangoFont PangoFont;

namespace gfx {

class ShapedText {
public:
    // One code point of the laid-out text.
    struct Char {
        std::uint32_t unit = 0;     // its first UTF-16 unit
        std::int32_t advance = 0;   // its share of the line's width, in Pango units
        std::uint16_t run = 0;      // its extent, an index into runs()
        bool lineBreakBefore = false;
        bool charBreakBefore = false;
        bool white = false;
    };
    // How far a character's glyphs reach above and below the baseline: the font's extent, or a
    // missing glyph's box. In Pango units, as all the extents here, so that breaking compares
    // them exactly as Pango does.
    struct Run {
        std::int32_t ascent = 0;
        std::int32_t descent = 0;
    };
    // A paragraph's characters [first, end) without its delimiter; `next` is the first
    // character of the following paragraph. Its unwrapped line as Pango gave it.
    struct Paragraph {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        std::uint32_t next = 0;
        std::int32_t ascent = 0;
        std::int32_t descent = 0;
        std::int32_t width = 0;
    };

    // A glyph as shaped, in the text's order (every text drawn from its glyphs runs left to
    // right). Extents in Pango units.
    struct Glyph {
        std::uint32_t id = 0;  // the font's glyph, or the engine's unknown-character code
        std::int32_t width = 0;
        std::int32_t xOffset = 0;
        std::int32_t yOffset = 0;
        std::uint32_t ch = 0;     // the first character of its cluster, an index into chars()
        std::uint16_t font = 0;   // an index into fonts()
        std::uint8_t baseline = 0;  // an index into baselines()
        bool clusterStart = true;
        bool color = false;       // the font draws it in its own colours
    };

    explicit ShapedText(const AttributedString& text);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    // The shaped text of an attributed string, from this thread's small cache of recent texts.
    static std::shared_ptr<const ShapedText> of(const AttributedString& text);

    const std::vector<Char>& chars() const { return chars_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    std::size_t length() const { return length_; }
    double lineSpacing() const { return lineSpacing_; }
    bool needsEngine() const { return needsEngine_; }
    // Empty for a text that needs the engine.
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    PangoFont* font(std::uint16_t index) const { return fonts_[index]; }
    // How far below its paragraph's first run the engine draws a glyph's run, in Pango units:
    // runs of a script set on another baseline (ideographs) are moved by the difference of
    // their baselines. On a wrapped line the move is the difference to the line's first run.
    std::int32_t baseline(std::uint8_t index) const { return baselines_[index]; }

private:
    // Plain Latin and Cyrillic text in one font, shaped word by word from the thread's shaped
    // words; false (and nothing filled) for any other text.
    bool shapeSimply(const AttributedString& text);
    // The index of a font in fonts_, adding (and holding) it when new.
    std::uint16_t fontIndex(PangoFont* font);

    std::vector<Char> chars_;
    std::vector<Run> runs_;
    std::vector<Paragraph> paragraphs_;
    std::vector<Glyph> glyphs_;
    std::vector<PangoFont*> fonts_;  // each holds a reference
    std::vector<std::int32_t> baselines_{0};
    std::size_t length_ = 0;
    double lineSpacing_ = 0;
    bool needsEngine_ = false;
};

}  // namespace gfx
