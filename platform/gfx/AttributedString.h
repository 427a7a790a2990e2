#pragma once
// Text with runs of attributes (font and colour) over UTF-16 ranges, plus one paragraph
// setting, the extra space between lines. The text is UTF-8; every range and length counts
// UTF-16 units. A value type: copies are independent.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Utf16.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

namespace gfx {

struct TextAttributes {
    Font font;
    // Absent: the drawing default, black.
    std::optional<Color> color;
    bool operator==(const TextAttributes&) const = default;
};

class AttributedString {
public:
    using Range = core::utf16::Range;

    struct Run {
        Range range;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, const Font& font = Font());

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }
    bool empty() const { return text_.empty(); }

    // Runs in order, covering the whole text, neighbours always different.
    std::vector<Run> runs() const;
    // The attributes at a unit index (the last run's past the end).
    const TextAttributes& attributesAt(std::size_t index) const;

    // Ranges are clamped to the text.
    void setFont(Range r, const Font& font);
    void setColor(Range r, const Color& color);
    // The same for many ranges at once, in one pass over the runs: colouring a long text's
    // links one by one would cost the number of links times the number of runs.
    void setColor(const std::vector<Range>& ranges, const Color& color);

    // Replaces the units of the range by the text, which takes the attributes of the first
    // replaced unit (or of the unit before, when the range is empty).
    void replaceCharacters(Range r, std::string_view text);
    // A copy of the units of the range, with their attributes.
    AttributedString substring(Range r) const;

    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing) { lineSpacing_ = spacing; }

private:
    struct Mark {
        std::size_t start;  // unit index where these attributes begin
        TextAttributes attributes;
    };
    Range clamp(Range r) const;
    // Makes sure a run starts at the index; answers the mark's position.
    std::size_t split(std::size_t index);
    void merge();
    template <class F>
    void apply(Range r, F&& f);

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Mark> marks_{Mark{0, {}}};
    double lineSpacing_ = 0;
};

}  // namespace gfx
