#pragma once
// A decoded bitmap an image answer turns into: 32-bit pixels, premultiplied alpha, native-endian
// ARGB (the layout Cairo draws directly), rows without padding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TamorImage {
    enum class Orientation { Up = 0 };

    int width = 0;
    int height = 0;
    double scale = 1.0;
    Orientation orientation = Orientation::Up;
    std::vector<std::uint32_t> pixels;  // width * height

    // The most bytes a picture may have. The largest photo the service hands out (2560 pixels
    // on its long side) is a JPEG of a few megabytes, and even stored as an uncompressed
    // 2560 x 2048 bitmap it would take 15 MB: a picture past 16 MB is no avatar or photo of
    // this service, and is refused before it is read whole.
    static constexpr std::size_t kMaxBytes = 16u << 20;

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
