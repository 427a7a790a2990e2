#pragma once
// The photo mosaic of a message, post or comment: the photos of an attachment list arranged in
// a box of fixed width and maximum height, each photo attachment's frame set to its place.
// Pure 32-bit float arithmetic, run on whatever thread builds the model object; the attachment
// views later place each photo exactly at its frame, so the rounding here is part of the look.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "SDK/model/TamorAttachment.h"

class TamorPhotoMosaic {
public:
    struct Size {
        float width = 0;
        float height = 0;
    };

    // Lays out the photo attachments of the list (those with a photo or a posted photo) in a
    // box of width W and maximum height H; other attachments are not touched.
    static void processThumbsForWidthHeight(const std::vector<std::shared_ptr<TamorAttachment>>& attachments,
                                            float width, float height);

    // Sets the frame of photos[index] from the frame of photos[index - 1], the size first
    // rounded down to whole points: next to it (no flag), at the start of a new row (breakAfter),
    // below it (floating); both flags leave the frame as it is. Element 0 goes to the origin.
    static void positionAttachInArrayAtIndexWithSizeBreakAfterFloating(std::span<TamorAttachment* const> photos,
                                                                       std::size_t index, Size size, bool breakAfter,
                                                                       bool floating);

    // The common height at which photos of these ratios fill the width in one row, with the
    // margin between neighbours.
    static float calculateMultiThumbsHeightWidthMargin(std::span<const float> ratios, float width, float margin);
    // Sum in list order, 0 for none.
    static float sum(std::span<const float> values);
    // Index of an orientation letter: 2 for 'q', 1 for 'n', 0 otherwise.
    static int oi(char letter);

    // The aspect ratio the layout uses for a photo attachment: width over height when the photo
    // reports a usable size, else 1 (posted photos, missing or zero sizes).
    static float ratioOf(const TamorAttachment& attachment);
    // 'w' above 1.2, 'n' below 0.8, else 'q'.
    static char orientationLetter(float ratio);

    static constexpr float kGap = 2;
};
