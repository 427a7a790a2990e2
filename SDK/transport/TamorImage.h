#pragma once
// A decoded bitmap an image answer turns into: 32-bit pixels, premultiplied alpha, native-endian
// ARGB (the layout Cairo draws directly), rows without padding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/ImageCodec.h"

struct TamorImage {
    enum class Orientation { Up = 0 };

    int width = 0;
    int height = 0;
    double scale = 1.0;
    Orientation orientation = Orientation::Up;
    std::vector<std::uint32_t> pixels;  // width * height

    // The most bytes a picture may have: a picture past them is no avatar or photo of this
    // service, and is refused before it is read whole.
    static constexpr std::size_t kMaxBytes = gfx::codec::kMaxBytes;

    // PNG, JPEG or GIF (its first frame); null when the bytes are none of these, broken, or
    // more than kMaxBytes.
    static std::shared_ptr<TamorImage> imageWithData(const std::string& bytes);
    // The same, but a JPEG is decoded at the smallest of 1/8, 1/4, 1/2 and full size whose
    // width and height still reach minWidth and minHeight (pixels): what a thumbnail needs
    // costs a fraction of the full decode. Other formats decode at full size.
    static std::shared_ptr<TamorImage> imageWithDataFitting(const std::string& bytes, int minWidth, int minHeight);
    // The JPEG scale denominator that imageWithDataFitting uses for an image of that size.
    static int scaleDenominatorFitting(int width, int height, int minWidth, int minHeight);
};

using TamorImagePtr = std::shared_ptr<TamorImage>;
