#pragma once
// The loudness of everything the media player plays, from silent (0) to full (1): the
// device's own volume, which the player screen's volume control sets. Any thread.
namespace media {

class OutputVolume {
public:
    static float level();
    // Kept within 0 and 1.
    static void setLevel(float level);
    // Scales interleaved samples by the level (nothing to do at full).
    static void apply(short* samples, unsigned long count);
};

}  // namespace media
