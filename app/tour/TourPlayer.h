#pragma once
// Plays the tour's script in the running program: each step through the Driver, then, once the
// screen has stopped changing, a picture of it as DIR/<step>-<idiom>-<orientation>.png and the
// line "tour: <step> ok" (or "tour: <step> failed: <why>").
#include <functional>
#include <string>

#include "platform/core/Device.h"
#include "platform/core/Json.h"

namespace tour {

struct PlayOptions {
    std::string dir;
    double scale = 1;  // pixels per point of the pictures
    // Called after the driver turned the screen (the desktop window follows it).
    std::function<void()> rotated;
    // The built-in simulator's control actions (empty against a real service).
    std::function<core::Json(const std::string& action, const core::Json& body)> control;
    // After each step's picture (the desktop window draws it).
    std::function<void()> stepDone;
};

// The pictures' file name: "<step>-<phone|tablet>-<portrait|landscape>.png".
std::string pictureName(const std::string& step, core::Idiom idiom, core::Orientation orientation);

// Plays every step meant for the current idiom; answers the number of steps that failed
// (a folder that cannot be written fails them all).
int play(const PlayOptions& options);

}  // namespace tour
