#pragma once
// PNG and JPEG to and from Cairo image surfaces (ARGB32, premultiplied). Internal to gfx.
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx::codec {

// Largest side we agree to decode: bigger images are refused before any allocation.
inline constexpr int kMaxSide = 16384;

// A new surface (owned by the caller) or nullptr with `error` set.
cairo_surface_t* decodePNG(std::string_view bytes, std::string& error);
cairo_surface_t* decodeJPEG(std::string_view bytes, std::string& error);
bool encodePNG(cairo_surface_t* surface, std::string& out, std::string& error);
bool encodeJPEG(cairo_surface_t* surface, int quality, std::string& out, std::string& error);

}  // namespace gfx::codec
