#pragma once
// A decoded picture of the peer's video, as the renderer takes it: width x height pixels, row by
// row from the top, four bytes a pixel: Y, then U and V of the pixel's 2 x 2 block, then 255.
// The renderer's shader turns them into colour.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

class CallVideoFrame : public core::Object {
public:
    std::vector<std::uint8_t> data;
    int width = 0;
    int height = 0;
};
