#pragma once
// A step of the tour: it brings the program to one state through the Driver; the tour then
// writes a picture of the screen as <name>-<idiom>-<orientation>.png. Steps run in order in one
// program, each starting where the previous one left the screens, so a step that opens a screen
// closes it again in the next step or at its own end through `reset`.
#include <functional>
#include <string>
#include <vector>

#include "app/tour/TourDriver.h"

namespace tour {

struct Step {
    std::string name;
    // Brings the screen to the state the picture shows; false fails the step.
    std::function<bool(Driver&)> play;
    // Which devices the step runs on; a step for the phone only says so.
    bool phone = true;
    bool tablet = true;
    // Runs after the picture, when the step leaves something the next steps must not see
    // (a window of its own, a pushed screen); false fails the step.
    std::function<bool(Driver&)> reset;
    // False for a step that has not yet been made to work with the interface turned.
    bool landscape = true;
};

// Every screen's steps, in the order the tour plays them. Each screen adds its steps in a file
// of its own here (ShellSteps.cpp, ChatSteps.cpp, ...) and one line in TourScript.cpp.
std::vector<Step> script();

}  // namespace tour
