#pragma once
// Comparing a tour picture with its reference: sizes must agree and at most a small share of
// pixels may differ by more than a small step in any channel (fonts may round differently
// from one machine's libraries to another's; a moved or changed view changes many pixels).
#include <string>

#include "platform/gfx/Image.h"

namespace tourtest {

struct Tolerance {
    int channelStep = 24;           // of 255: smaller differences do not count
    double differingShare = 0.001;  // of all pixels
};

struct Comparison {
    bool same = false;
    long differing = 0;   // pixels beyond the channel step
    long total = 0;
    std::string reason;   // why not the same
};

Comparison comparePictures(const gfx::Image& actual, const gfx::Image& reference, const Tolerance& tolerance = {});

// The reference faded to grey with every differing pixel in red: what a reviewer looks at.
gfx::Image differencePicture(const gfx::Image& actual, const gfx::Image& reference, const Tolerance& tolerance = {});

}  // namespace tourtest
