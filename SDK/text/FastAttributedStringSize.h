#pragma once
// The measured sizes of a text for both orientations, with and without the cut; the truncated
// sizes are zero when the text was not cut.
struct FastAttributedStringSize {
    struct Size {
        float width = 0;
        float height = 0;
        bool operator==(const Size&) const = default;
    };
    Size portraitSize;
    Size landscapeSize;
    Size portraitSizeTruncated;
    Size landscapeSizeTruncated;
    bool operator==(const FastAttributedStringSize&) const = default;
};
