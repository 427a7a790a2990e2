#pragma once
// The small value types shared by views and controls.
#include <nlohmann/json.hpp>

#include "platform/gfx/Geometry.h"

namespace ui {

using gfx::AffineTransform;
using gfx::EdgeInsets;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// Which edges and sizes of a view follow its superview when the superview's size changes.
enum Autoresizing : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw,
    Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight,
};

enum class TextAlignment { Left, Center, Right };

// Head and middle truncation cut at the tail.
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

// Where content of the given size goes inside the bounds.
Rect rectForContentMode(ContentMode mode, Size content, const Rect& bounds);

// Rectangles travel in notifications' user info as {"x", "y", "width", "height"}.
nlohmann::json rectToJson(const Rect& r);
Rect rectFromJson(const nlohmann::json& j);

}  // namespace ui
