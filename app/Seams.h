#pragma once
// The interfaces through which a lower folder reaches a higher one (screen factories, engines,
// logout resets), installed in one place: Seams.cpp. Each declares itself where its slot lives
// (core::Seam); a seam left empty makes its callers do nothing, so the program names every
// empty one at start.
#include <string>
#include <vector>

namespace app {

// Installs every seam that has an implementation in the build. Call it once, after
// installOverlays() and before the session starts.
void installSeams();

// The names of the seams linked into the program that are still empty, sorted.
std::vector<std::string> emptySeams();

// Logs "seam empty: <Name>" for each of them.
void logEmptySeams();

}  // namespace app
