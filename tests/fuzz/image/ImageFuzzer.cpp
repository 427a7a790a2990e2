// libFuzzer entry: bytes as an image answer or an image file, through both decoders: the answers'
// (PNG, JPEG and GIF, at full size and at a thumbnail's reduced JPEG scale) and the drawing
// layer's (PNG and JPEG).
#include <cstdint>
#include <string>
#include <string_view>

#include "SDK/transport/TamorImage.h"
#include "platform/gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto image = TamorImage::imageWithData(bytes)) {
        if (image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))
            __builtin_trap();
    }
    (void)TamorImage::imageWithDataFitting(bytes, 40, 40);
    std::string error;
    (void)gfx::Image::decode(bytes, 1, &error);
    return 0;
}
