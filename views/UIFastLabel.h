#pragma once
// The rich-text label: draws a prepared FastAttributedString (measured beforehand by
// UIFastLabelLayout) for the portrait or the landscape width, cut with its ellipsis line when
// the label is shorter than the whole text, recolours a link while it is touched and reports
// a tap on it to the delegate. The colours live in the shared FastAttributedString, so every
// label showing the same text shows the same colours.
#include <memory>
#include <optional>

#include "SDK/text/FastAttributedString.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"

class UIFastLabel;

class UIFastLabelDelegate {
public:
    virtual ~UIFastLabelDelegate() = default;
    virtual void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) = 0;
};

class UIFastLabel : public ui::Control, public ui::GestureRecognizerDelegate {
public:
    // The character index answer for "no character".
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
    // How far a finger may move between down and up and still select the link.
    static constexpr double kTapTolerance = 10;

    UIFastLabel();
    explicit UIFastLabel(const ui::Rect& frame);

    const FastAttributedStringPtr& attrString() const { return attrString_; }
    void setAttrString(FastAttributedStringPtr string);
    // 3 and 4 (the landscape orientations) draw the landscape layout, anything else portrait.
    int drawOrientation() const { return drawOrientation_; }
    void setDrawOrientation(int orientation);
    std::shared_ptr<UIFastLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIFastLabelDelegate> d) { delegate_ = std::move(d); }
    bool ignoreGestures() const { return ignoreGestures_; }
    void setIgnoreGestures(bool on) { ignoreGestures_ = on; }
    const std::optional<FastAttributedStringCustomLink>& clickResult() const { return clickResult_; }

    // Selected rows: white text, or black text with links in the link colour again.
    void setHighlightedTable(bool highlighted);
    // Chat bubbles: the whole text in the colour, links restored when asked (cut lines kept).
    void setTextColorWithLinks(const gfx::Color& color, bool withLinks);

    std::optional<FastAttributedStringCustomLink> linkAtPoint(ui::Point p);
    std::size_t characterIndexAtPoint(ui::Point p);
    std::optional<FastAttributedStringCustomLink> linkAtCharacterIndex(std::size_t index) const;

    void drawRect(gfx::Context& context, const ui::Rect& rect) override;
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch&) override { return true; }
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return true; }

private:
    bool landscape() const { return drawOrientation_ == 3 || drawOrientation_ == 4; }
    // The layout hit testing answers for: the one made at the last drawing, or made now for
    // the same text and width when the label has not been drawn yet.
    const gfx::TextLayout* layout();
    gfx::Size layoutSize() const;
    // The layout of what shows at the width: the preview's lines only when truncated.
    std::unique_ptr<gfx::TextLayout> makeLayout(double width, bool truncated) const;
    // Paints the link's range in the text and, clipped to their ranges, in the cut lines.
    void paintLink(const FastAttributedStringCustomLink& link, const gfx::Color& color, bool cutLines);

    FastAttributedStringPtr attrString_;
    int drawOrientation_ = 1;
    std::weak_ptr<UIFastLabelDelegate> delegate_;
    bool ignoreGestures_ = false;
    std::unique_ptr<gfx::TextLayout> layout_;
    double layoutWidth_ = -1;
    std::optional<FastAttributedStringCustomLink> clickResult_;
    ui::Point startPoint_;
};
