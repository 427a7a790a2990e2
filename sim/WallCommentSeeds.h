#pragma once
// A wall post of the demo world carries only its comment count: its comments are made the
// first time anything reads them, so that every method shows the same ones.
#include "sim/MethodRegistry.h"

namespace sim {

void seedCommentsOfWallPost(Call& c, Json& post);

}  // namespace sim
