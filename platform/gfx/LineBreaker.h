#pragma once
// Breaks a shaped text into lines for a width, as Pango wraps words: a line ends at the last
// break opportunity where its text (without the spaces that end it) still fits, and a word
// that fits no line alone is broken between characters. A wrapped line's final space takes
// no width. Everything is in Pango units, so the choices match the engine's to the unit.
#include <cstdint>
#include <vector>

#include "platform/gfx/ShapedText.h"

namespace gfx {

struct BrokenLine {
    std::uint32_t firstChar = 0;  // index into the shaped text's characters
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t width = 0;
    bool paragraphStart = true;
};

// A width of 0 or less breaks only at paragraph ends. Not for texts that need the engine.
std::vector<BrokenLine> breakLines(const ShapedText& text, std::int32_t width);

}  // namespace gfx
