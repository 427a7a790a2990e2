#pragma once
// A decoded bitmap with its scale (points = pixels / scale). Immutable once made and cheap to
// copy (copies share the pixels); safe to read and draw from any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Image {
public:
    // A null image: no pixels, zero size.
    Image() = default;

    // Decodes PNG or JPEG bytes (recognised by their signature). On failure answers nothing and,
    // when `error` is given, says why.
    static std::optional<Image> decode(std::string_view bytes, double scale = 1, std::string* error = nullptr);
    // Reads and decodes a file; a name ending in "@2x" before its extension gives scale 2.
    static std::optional<Image> fromFile(const std::string& path, std::string* error = nullptr);
    // A file of the member's, read as a picture from outside is: a plain file within the byte
    // bound, a picture within the pixel bound, decoded no larger than it must be to cover
    // minPixels where the format lets the decoder scale (0 x 0: whole). Scale 1.
    static std::optional<Image> fromOutsideFile(const std::string& path, Size minPixels, std::string* error = nullptr);
    // A transparent image of the given size in points.
    static Image blank(Size size, double scale = 1);
    // A neutral grey image of the given size, shown where an image has no file.
    static Image placeholder(Size size, double scale = 1);
    // The image of that name from the resources' images folder: "<name>@2x.png" on screens of
    // scale 2 when it exists, else "<name>.png" (and the other way round at scale 1). A name
    // without any file gives a placeholder of the size the images folder's placeholders.json
    // lists for it (44 x 44 when unlisted). Named images are loaded once and shared.
    static Image named(const std::string& name);

    bool isNull() const { return !surface_; }
    explicit operator bool() const { return !isNull(); }
    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // The same pixels with stretchable caps: when drawn larger, only the column after the left
    // cap and the row after the top cap stretch (a cap of 0 stretches the whole axis).
    Image stretchable(double leftCapWidth, double topCapHeight) const;
    Image withCapInsets(const EdgeInsets& insets) const;
    const EdgeInsets& capInsets() const { return caps_; }
    bool hasCaps() const { return hasCaps_; }

    // A resampled copy drawn into the given size in points at the given scale.
    Image scaledToSize(Size size, double scale = 1) const;

    // Encoded bytes; empty with `error` set on failure. JPEG quality runs 0..1; transparency
    // is dropped (pixels are taken as drawn over black).
    std::string encodePNG(std::string* error = nullptr) const;
    std::string encodeJPEG(double quality, std::string* error = nullptr) const;
    bool writePNG(const std::string& path, std::string* error = nullptr) const;

    // The colour of one pixel (pixel coordinates), not premultiplied; clear outside the image.
    Color pixel(int x, int y) const;
    // Mean absolute difference of all channels, 0..1; 1 when the pixel sizes differ.
    double differenceFrom(const Image& other) const;

    // For drawing code: the pixels as a Cairo image surface (ARGB32, premultiplied).
    cairo_surface_t* surface() const { return surface_.get(); }
    // Takes a reference to an image surface (which must not be drawn into afterwards).
    static Image fromSurface(cairo_surface_t* surface, double scale);

private:
    std::shared_ptr<cairo_surface_t> surface_;
    double scale_ = 1;
    EdgeInsets caps_;
    bool hasCaps_ = false;
};

}  // namespace gfx
