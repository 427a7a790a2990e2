#pragma once
// PNG and JPEG to and from Cairo image surfaces (ARGB32, premultiplied). Internal to gfx.
#include <cstddef>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx::codec {

// Largest side we agree to decode: bigger images are refused before any allocation.
inline constexpr int kMaxSide = 16384;
// The bounds of a picture from outside (the service's, or a file of the member's): the largest
// photo the service hands out is a JPEG of a few megabytes, 2560 pixels on its long side, so a
// file past kMaxBytes or a picture past kMaxPixels is none a member means to show, and is
// refused before it is read whole or its pixels allocated.
inline constexpr std::size_t kMaxBytes = 16u << 20;
inline constexpr long kMaxPixels = 64l * 1024 * 1024;

// A new surface (owned by the caller) or nullptr with `error` set.
cairo_surface_t* decodePNG(std::string_view bytes, std::string& error);
cairo_surface_t* decodeJPEG(std::string_view bytes, std::string& error);
// PNG or JPEG within kMaxPixels (told by the header, before anything is decoded), at least
// minWidth x minHeight pixels where the decoder can scale down (a JPEG at 1/2, 1/4 or 1/8),
// else whole.
cairo_surface_t* decodeFitting(std::string_view bytes, int minWidth, int minHeight, std::string& error);
bool encodePNG(cairo_surface_t* surface, std::string& out, std::string& error);
bool encodeJPEG(cairo_surface_t* surface, int quality, std::string& out, std::string& error);

}  // namespace gfx::codec
