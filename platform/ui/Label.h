#pragma once
// A view that shows a read-only text in one font and colour, with an optional shadow, cut
// with "…" when it does not fit, and optionally shrunk to fit its width on one line.
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/View.h"

namespace ui {

class Label : public View {
public:
    // A label shows text and takes no touch of its own: a tap on it reaches the view under
    // it (a field under its placeholder, a row under its title). Screens that give a label a
    // recogniser switch touches on.
    Label() { setUserInteractionEnabled(false); }
    explicit Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    const std::optional<gfx::Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m);
    // 0: as many lines as the height holds.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size);

    // The font the text is drawn in within the width: smaller than font() only when shrinking
    // to fit is on and the text is too wide.
    gfx::Font fontForWidth(double width) const;

    Size sizeThatFits(Size size) const override;
    void drawRect(gfx::Context& context, const Rect& rect) override;
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    // Draws the text in the current text colour (the highlighted one while highlighted).
    virtual void drawTextInRect(gfx::Context& context, const Rect& rect);

protected:
    // Draws the text in the given colour, without shadow.
    void drawTextInRectWithColor(gfx::Context& context, const Rect& rect, const gfx::Color& color);

private:
    // The text as last broken, cut and laid out for a box of that size in that colour, kept
    // until the text, font or breaking change, so that drawing a frame again lays nothing out.
    // A shadow, outline or halo draws in a second colour, hence a few.
    struct Drawn {
        Size size;
        gfx::Color color;
        TextBlock block;
    };
    const TextBlock& textBlock(Size size, const gfx::Color& color);
    void forgetDrawnText() { drawn_.clear(); }

    std::vector<Drawn> drawn_;
    std::string text_;
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    std::optional<gfx::Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreak_ = LineBreakMode::TailTruncation;
    int numberOfLines_ = 1;
    std::optional<gfx::Color> shadowColor_;
    Size shadowOffset_{0, -1};
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
};

}  // namespace ui
