#pragma once
// A text prepared for display: the attributed text with its links, and what measuring found
// for each orientation (the draw size, and when the text is cut, the cut line ending in "…").
// Made and measured once on the thread that builds the model object; afterwards the labels
// showing it read it and recolour it on the main thread.
#include <memory>
#include <optional>
#include <vector>

#include "SDK/text/FastAttributedStringCustomLink.h"
#include "platform/core/Object.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Geometry.h"

class FastAttributedString : public core::Object {
public:
    gfx::AttributedString attrString;
    // Custom links first, then the detected ones in text order.
    std::vector<FastAttributedStringCustomLink> mutableLinks;

    // (maximum width, full height rounded up)
    gfx::Size drawSizePortrait;
    gfx::Size drawSizeLandscape;

    // The last line shown when cut, its last character replaced by "…"; absent when not cut.
    std::optional<gfx::AttributedString> truncatedLinePortrait;
    std::optional<gfx::AttributedString> truncatedLineLandscape;
    // (line origin x, descent rounded up, measured width of the whole text, ascent + descent)
    gfx::Rect truncatedLineFramePortrait;
    gfx::Rect truncatedLineFrameLandscape;
    // (maximum width, from the top of the text to the bottom of the cut line, rounded up)
    gfx::Size drawSizeTruncationPortrait;
    gfx::Size drawSizeTruncationLandscape;
    // The characters of the whole text that the cut line holds.
    core::utf16::Range truncatedLinePortraitStart;
    core::utf16::Range truncatedLineLandscapeStart;
};

using FastAttributedStringPtr = std::shared_ptr<FastAttributedString>;
