#pragma once
// An attributed string itemized and shaped once, with its break opportunities, so that its
// lines can be found for any width without shaping it again (see LineBreaker). Shaping goes
// through the same Pango context, fonts and fallbacks as any other text of the thread, so a
// paragraph that needs no wrapping keeps exactly the line Pango gives it.
//
// Text with any right-to-left run is marked `needsEngine`: its lines are reordered and aligned
// by the engine per width, so it is laid out by Pango at each width instead.
//
// Immutable once made; belongs to the thread that made it only through the fonts it measured.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/AttributedString.h"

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

    explicit ShapedText(const AttributedString& text);

    // The shaped text of an attributed string, from this thread's small cache of recent texts.
    static std::shared_ptr<const ShapedText> of(const AttributedString& text);

    const std::vector<Char>& chars() const { return chars_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    std::size_t length() const { return length_; }
    double lineSpacing() const { return lineSpacing_; }
    bool needsEngine() const { return needsEngine_; }

private:
    // Plain Latin and Cyrillic text in one font, shaped word by word from the thread's shaped
    // words; false (and nothing filled) for any other text.
    bool shapeSimply(const AttributedString& text);

    std::vector<Char> chars_;
    std::vector<Run> runs_;
    std::vector<Paragraph> paragraphs_;
    std::size_t length_ = 0;
    double lineSpacing_ = 0;
    bool needsEngine_ = false;
};

}  // namespace gfx
