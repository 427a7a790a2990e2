#pragma once
// Lays out an attributed string in a column of a given width: what the rich-text code needs to
// measure text, find its lines and their character ranges, map a point to a character and draw
// whole lines. Positions are in points from the layout's top left, y downwards; ranges and
// indexes count UTF-16 units of the string. Wraps at word boundaries, and inside a word too
// long for the width.
//
// The text is shaped once (and shared with other layouts of the same text on the thread); the
// lines for the width come from the shaped runs, and drawing shows the shaped glyphs. Caret and
// hit-testing, which only edited or tapped text needs, use an engine layout made on first use;
// text with right-to-left runs is laid out and drawn by the engine.
//
// A layout belongs to the thread that made it (it uses that thread's fonts); make a new one to
// use the same text elsewhere.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Utf16.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace gfx {

class Context;
class ShapedText;

class TextLayout {
public:
    struct Line {
        // x of the line's start and y of its baseline.
        Point origin;
        double ascent = 0;   // above the baseline
        double descent = 0;  // below the baseline, positive
        double width = 0;    // typographic width
        // The units of the line, including the line break or spaces that end it, so that the
        // lines' ranges follow each other over the whole text.
        core::utf16::Range range;
        // True for the first line and for each line after a hard line break; false for a line
        // that wrapping started.
        bool paragraphStart = true;
        double top() const { return origin.y - ascent; }
        double bottom() const { return origin.y + descent; }
    };

    // A width of 0 or less lays out without wrapping.
    TextLayout(const AttributedString& text, double width);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size the text needs: the widest line, and from the top to the bottom of the last
    // line that ends within maxHeight. Unrounded.
    Size suggestedSize(double maxHeight = std::numeric_limits<double>::infinity()) const;
    const std::vector<Line>& lines() const { return lines_; }
    // Whether laying out at any width above this one gives the same lines: no line was
    // wrapped, and every line starts at the left edge with room to spare (text set right to
    // left moves with the width, so it never qualifies).
    bool sameAtWiderWidths() const;

    // The caret index nearest to x on the line (x in layout coordinates): an index at the
    // line's start for points left of it, past its last character for points right of it.
    std::size_t stringIndexForPosition(std::size_t line, double x) const;
    // The character under the point, if any (between a line's top and bottom and within its
    // width).
    std::optional<std::size_t> characterIndexAtPoint(Point p) const;
    // Where a caret before the unit stands: a zero-width rectangle as high as its line. In
    // right-to-left text it stands at the character's right edge. An index past the end gives
    // the caret after the last character.
    Rect caretRect(std::size_t unit) const;

    // Draws the lines that fit whole into the rectangle's height, from its top left.
    void draw(Context& context, const Rect& rect) const;

    // Lays out and draws every text made from now on through an engine layout alone, as before
    // text was shaped once: for benchmarks that compare the two in one run. Set it only while
    // no other thread lays out text.
    static void setEngineOnly(bool engineOnly);

private:
    void drawWithEngine(Context& context, const Rect& rect) const;
    void drawGlyphs(Context& context, const Rect& rect) const;
    std::size_t unitForByte(std::size_t byte) const;
    std::size_t byteForUnit(std::size_t unit) const;
    PangoLayout* engine() const;
    void linesFromEngine();

    AttributedString text_;
    std::shared_ptr<const ShapedText> shaped_;  // none when the engine lays out the text
    std::vector<std::uint32_t> lineChars_;      // each line's first character in the shaped text
    mutable PangoLayout* layout_ = nullptr;
    // Byte offset in the laid-out text of each UTF-16 unit, plus one entry for the end.
    mutable std::vector<std::uint32_t> unitToByte_;
    std::vector<Line> lines_;
    double width_ = 0;
};

}  // namespace gfx
