#pragma once
// The text preparation of the rich-text label, used by the model objects while they are built,
// on any thread: turning a plain string into a FastAttributedString with its links, and
// measuring it for both orientations, optionally cut after a few lines. The label class itself
// (drawing, hit testing, touches) builds on this.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SDK/text/FastAttributedString.h"
#include "SDK/text/FastAttributedStringCustomLink.h"
#include "SDK/text/FastAttributedStringSize.h"
#include "platform/core/DataDetector.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"

class UIFastLabelLayout {
public:
    static constexpr gfx::Color linkColor() { return gfx::Color::rgb255(69, 95, 135); }
    static constexpr gfx::Color touchedLinkColor() { return gfx::Color::rgb255(63, 129, 191); }
    static constexpr gfx::Color textColor() { return gfx::Color::black(); }
    static constexpr gfx::Color highlightedTextColor() { return gfx::Color::white(); }

    // Makes the shared state (the link detector) once; safe to call from any thread.
    static void createTextAttributes();
    // The shared detector of web addresses and phone numbers.
    static const core::DataDetector& detector();

    // The text in the font, whole, with the custom links and then the detected ones painted in
    // the link colour; nullptr for an empty string. A stretch without a break opportunity is
    // broken between characters where it meets the edge, as a word longer than a line is.
    static FastAttributedStringPtr buildAttributedStringWithFontAndCustomLinks(
        std::string_view string, const gfx::Font& font, const std::vector<FastAttributedStringCustomLink>& customLinks = {});

    // A layout of what can show of the text at the width: the whole text, or for a long one
    // only a prefix that fills the greatest height measuring counts (lines past it are never
    // measured, cut or shown). Its lines are the whole text's lines up to that height.
    static std::unique_ptr<gfx::TextLayout> layoutForShowing(const gfx::AttributedString& text, double width);

    // Measures the text under the portrait and landscape widths and, with `truncation`, cuts
    // it after a few lines; fills the object's draw sizes and cut lines. Zeros for nullptr.
    static FastAttributedStringSize calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        const FastAttributedStringPtr& string, float maxPortraitWidth, float maxLandscapeWidth, bool truncation);

    // A text shown cut after a few lines, built and measured with the cut (as the two calls
    // above would) from only as much of the string as its preview's lines need, so the work
    // does not grow with the text. A string that runs on past that part gives a `text` of that
    // part alone (`whole` false), with its links; its full sizes are that part's, and the whole
    // text is built and measured only when it is opened. Empty string: no text, zero sizes.
    struct Preview {
        FastAttributedStringPtr text;
        FastAttributedStringSize size;
        bool whole = true;
    };
    static Preview buildPreviewWithFontAndCustomLinks(std::string_view string, const gfx::Font& font,
                                                      const std::vector<FastAttributedStringCustomLink>& customLinks,
                                                      float maxPortraitWidth, float maxLandscapeWidth);
};
