#pragma once
// Shaping of remote images for display: a filter string names the corner radius, the target
// size and whether the image fills that size keeping its aspect. Sizes are in points and
// become pixels at the screen's scale; the result always has scale 1.
//
// Filter string: parts joined by "_".
//   [0]       corner radius (a leading number; anything else reads as 0, which keeps square corners)
//   [1], [2]  width and height of the result, read only when there are 3 or more parts
//   [3]       "aspfill": cover the result and centre, read only when there are exactly 4 parts
// With 1 or 2 parts the result keeps the source's pixel size; with a size and no "aspfill" the
// source is stretched to it. No filter at all gives an unclipped copy at the source's size.
#include <optional>
#include <string>

#include "SDK/transport/TamorImage.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

class UIImageTools {
public:
    // The shaped image, or a null image for a null source or a size that cannot be drawn.
    // Uses the main screen's scale.
    static gfx::Image decodedImageWithImageAndFilter(const gfx::Image& image, const std::optional<std::string>& filter);
    // The same at a given screen scale (for work off the main thread, which takes the scale
    // when the work is queued).
    static gfx::Image decodedImageWithImageAndFilter(const gfx::Image& image, const std::optional<std::string>& filter,
                                                     double screenScale);

    // Adds a rectangle whose corners are quarter ellipses of the given width and height to the
    // context's path; a plain rectangle when either is 0. The path survives the state this
    // saves and restores.
    static void addRoundedRectToPathRectWidthHeight(gfx::Context& context, const gfx::Rect& rect, double ovalWidth,
                                                    double ovalHeight);

    // A decoded answer as an image, sharing its pixels (no copy); null for null.
    static gfx::Image imageWithDecoded(const TamorImagePtr& decoded);

    // The filter string read into its parts.
    struct Filter {
        double radius = 0;
        std::optional<gfx::Size> size;  // points
        bool aspectFill = false;
    };
    static Filter parseFilter(const std::string& filter);
};
