#pragma once
// Cameras for tests through FFmpeg's lavfi input, so the device path (open, decode, crop, scale
// into the call's layout) is the one that runs: the back camera films a moving test card, the
// front one still colour bars.
#include <vector>

#include "platform/media/Camera.h"

namespace callstest {

inline media::CameraSource backTestCamera() { return {"lavfi", "testsrc2=size=352x288:rate=15", "test card"}; }
inline media::CameraSource frontTestCamera() { return {"lavfi", "smptebars=size=352x288:rate=15", "colour bars"}; }

// The first `count` of back, front.
inline std::vector<media::CameraSource> testCameras(int count = 2) {
    std::vector<media::CameraSource> all{backTestCamera(), frontTestCamera()};
    all.resize(static_cast<std::size_t>(count));
    return all;
}

}  // namespace callstest
