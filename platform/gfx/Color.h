#pragma once
// An RGBA colour, each component 0..1, not premultiplied.
#include <cstdint>

namespace gfx {

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
    bool operator==(const Color&) const = default;

    static constexpr Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static constexpr Color white(double alpha = 1) { return {1, 1, 1, alpha}; }
    static constexpr Color black(double alpha = 1) { return {0, 0, 0, alpha}; }
    static constexpr Color gray(double level, double alpha = 1) { return {level, level, level, alpha}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

}  // namespace gfx
