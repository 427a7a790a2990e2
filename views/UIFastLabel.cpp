#include "views/UIFastLabel.h"

#include <cmath>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Screen.h"

namespace {

// The part of a range that falls inside a cut line, in the line's own positions.
std::optional<core::utf16::Range> inLine(core::utf16::Range link, core::utf16::Range line) {
    std::size_t from = std::max(link.location, line.location);
    std::size_t to = std::min(link.end(), line.end());
    if (from >= to) return std::nullopt;
    return core::utf16::Range{from - line.location, to - from};
}

}  // namespace

UIFastLabel::UIFastLabel() : UIFastLabel(ui::Rect{}) {}

UIFastLabel::UIFastLabel(const ui::Rect& frame) : ui::Control(frame) {
    UIFastLabelLayout::createTextAttributes();
    setBackgroundColor(std::nullopt);
    setUserInteractionEnabled(true);
    setContentMode(ui::ContentMode::Redraw);
}

void UIFastLabel::setAttrString(FastAttributedStringPtr string) {
    attrString_ = std::move(string);
    layout_.reset();
    setNeedsDisplay();
}

void UIFastLabel::setDrawOrientation(int orientation) {
    if (orientation == drawOrientation_) return;
    drawOrientation_ = orientation;
    layout_.reset();
    setNeedsDisplay();
}

// --- Drawing

void UIFastLabel::drawRect(gfx::Context& context, const ui::Rect& rect) {
    if (!attrString_) return;
    const FastAttributedString& s = *attrString_;
    gfx::Size size = landscape() ? s.drawSizeLandscape : s.drawSizePortrait;
    gfx::Size cutSize = landscape() ? s.drawSizeTruncationLandscape : s.drawSizeTruncationPortrait;
    gfx::Rect cutFrame = landscape() ? s.truncatedLineFrameLandscape : s.truncatedLineFramePortrait;
    const auto& cutLine = landscape() ? s.truncatedLineLandscape : s.truncatedLinePortrait;
    bool truncated = size.height > rect.height() && cutLine.has_value();

    // Boxes are placed from the bottom of the label, as the measuring counted them.
    double h = bounds().height();
    gfx::Rect box = truncated ? gfx::Rect{0, h - cutSize.height, cutSize.width, cutSize.height - cutFrame.height()}
                              : gfx::Rect{0, h - size.height, size.width, size.height};
    layout_ = makeLayout(size.width, truncated);
    layoutWidth_ = size.width;
    layout_->draw(context, box);
    if (truncated) {
        double extra = ui::Screen::mainScreen().scale() == 1 ? 3 : 4;
        gfx::TextLayout line(*cutLine, cutSize.width);
        line.draw(context, {0, h - cutFrame.height() - extra, cutSize.width, cutFrame.height() + extra});
    }
}

// --- Hit testing

gfx::Size UIFastLabel::layoutSize() const {
    const FastAttributedString& s = *attrString_;
    gfx::Size size = landscape() ? s.drawSizeLandscape : s.drawSizePortrait;
    if (size.height > frame().height()) size = landscape() ? s.drawSizeTruncationLandscape : s.drawSizeTruncationPortrait;
    return size;
}

const gfx::TextLayout* UIFastLabel::layout() {
    if (!attrString_) return nullptr;
    double width = (landscape() ? attrString_->drawSizeLandscape : attrString_->drawSizePortrait).width;
    if (!layout_ || layoutWidth_ != width) {
        const gfx::Size full = landscape() ? attrString_->drawSizeLandscape : attrString_->drawSizePortrait;
        const auto& cutLine = landscape() ? attrString_->truncatedLineLandscape : attrString_->truncatedLinePortrait;
        layout_ = makeLayout(width, full.height > frame().height() && cutLine.has_value());
        layoutWidth_ = width;
    }
    return layout_.get();
}

std::unique_ptr<gfx::TextLayout> UIFastLabel::makeLayout(double width, bool truncated) const {
    const FastAttributedString& s = *attrString_;
    if (truncated) {
        // Only the lines of the preview show: the text up to the end of the cut line, which
        // ends where the whole text broke, so the lines before it are the same.
        const auto& cut = landscape() ? s.truncatedLineLandscapeStart : s.truncatedLinePortraitStart;
        return std::make_unique<gfx::TextLayout>(s.attrString.substring({0, cut.location + cut.length}), width);
    }
    return UIFastLabelLayout::layoutForShowing(s.attrString, width);
}

std::size_t UIFastLabel::characterIndexAtPoint(ui::Point p) {
    if (!bounds().contains(p)) return NotFound;
    const gfx::TextLayout* l = layout();
    if (!l) return NotFound;
    // In the measuring's sense: y grows upwards from the bottom of the label, and a line's
    // origin is its baseline's height above the bottom of a box as tall as the layout.
    gfx::Size box = layoutSize();
    double y = bounds().height() - p.y;
    for (std::size_t i = 0; i < l->lines().size(); ++i) {
        const auto& line = l->lines()[i];
        double oy = box.height - line.origin.y;
        double ox = line.origin.x;
        if (y > std::ceil(oy + line.ascent)) return NotFound;
        if (y >= std::floor(oy - line.descent) && ox <= p.x && p.x <= ox + line.width)
            return l->stringIndexForPosition(i, p.x);
    }
    return NotFound;
}

std::optional<FastAttributedStringCustomLink> UIFastLabel::linkAtCharacterIndex(std::size_t index) const {
    if (!attrString_ || index == NotFound) return std::nullopt;
    for (const auto& link : attrString_->mutableLinks)
        if (link.range.length > 0 && link.range.location <= index && index <= link.range.end() - 1) return link;
    return std::nullopt;
}

std::optional<FastAttributedStringCustomLink> UIFastLabel::linkAtPoint(ui::Point p) {
    return linkAtCharacterIndex(characterIndexAtPoint(p));
}

std::shared_ptr<ui::View> UIFastLabel::hitTest(ui::Point p, const ui::Event* event) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01) return nullptr;
    auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    if (attrString_ && linkAtPoint(p)) return self;
    if (ignoreGestures_) return pointInside(p, event) ? self : nullptr;
    return gestureRecognizers().empty() ? nullptr : self;
}

// --- Touches

void UIFastLabel::paintLink(const FastAttributedStringCustomLink& link, const gfx::Color& color, bool cutLines) {
    FastAttributedString& s = *attrString_;
    s.attrString.setColor(link.range, color);
    if (cutLines) {
        if (s.truncatedLinePortrait)
            if (auto r = inLine(link.range, s.truncatedLinePortraitStart)) s.truncatedLinePortrait->setColor(*r, color);
        if (s.truncatedLineLandscape)
            if (auto r = inLine(link.range, s.truncatedLineLandscapeStart)) s.truncatedLineLandscape->setColor(*r, color);
    }
    setNeedsDisplay();
}

void UIFastLabel::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Control::touchesBegan(touches, event);
    if (!attrString_ || !layout()) return;
    startPoint_ = touches.front()->locationInView(this);
    clickResult_ = linkAtPoint(startPoint_);
    if (clickResult_) paintLink(*clickResult_, UIFastLabelLayout::touchedLinkColor(), true);
}

void UIFastLabel::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Control::touchesEnded(touches, event);
    if (!clickResult_ || !attrString_) return;
    auto link = *clickResult_;
    ui::Point end = touches.front()->locationInView(this);
    if (std::hypot(end.x - startPoint_.x, end.y - startPoint_.y) <= kTapTolerance)
        if (auto d = delegate()) d->fastLabelDidSelectLink(*this, link);
    paintLink(link, UIFastLabelLayout::linkColor(), true);
    clickResult_.reset();
}

void UIFastLabel::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Control::touchesCancelled(touches, event);
    if (!clickResult_ || !attrString_) return;
    // Only the text gets its colour back; the cut lines keep the touched colour.
    paintLink(*clickResult_, UIFastLabelLayout::linkColor(), false);
    clickResult_.reset();
}

// --- Recolouring

void UIFastLabel::setHighlightedTable(bool highlighted) {
    if (!attrString_) return;
    setHighlighted(highlighted);
    FastAttributedString& s = *attrString_;
    gfx::Color color = highlighted ? UIFastLabelLayout::highlightedTextColor() : UIFastLabelLayout::textColor();
    s.attrString.setColor({0, s.attrString.length()}, color);
    for (auto* line : {&s.truncatedLinePortrait, &s.truncatedLineLandscape})
        if (*line) (*line)->setColor({0, (*line)->length()}, color);
    if (!highlighted)
        for (const auto& link : s.mutableLinks) paintLink(link, UIFastLabelLayout::linkColor(), true);
    setNeedsDisplay();
}

void UIFastLabel::setTextColorWithLinks(const gfx::Color& color, bool withLinks) {
    if (!attrString_) return;
    clickResult_.reset();
    FastAttributedString& s = *attrString_;
    s.attrString.setColor({0, s.attrString.length()}, color);
    if (withLinks)
        for (const auto& link : s.mutableLinks) s.attrString.setColor(link.range, UIFastLabelLayout::linkColor());
    setNeedsDisplay();
}
