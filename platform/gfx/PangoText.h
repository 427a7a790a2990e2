#pragma once
// Turns an attributed string into a Pango layout: the one place that decides which Pango
// attributes our text attributes become, so that a shaped text and a layout made per width
// see the same runs.
#include <cstdint>
#include <vector>

#include "platform/gfx/AttributedString.h"

typedef struct _PangoLayout PangoLayout;

namespace gfx::pango {

// A new layout of the text in this thread's context, wrapping words (and inside words too long
// for the width) when width > 0. Fills unitToByte with the byte offset of each UTF-16 unit in
// the layout's text, plus one entry for the end. The caller owns the reference.
PangoLayout* newLayout(const AttributedString& text, double width, std::vector<std::uint32_t>& unitToByte);

}  // namespace gfx::pango
