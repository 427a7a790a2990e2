#pragma once
#include <string>

namespace gfx {

// The resources folder: $TAMOR_RESOURCES_DIR when set, else the one the build was made from.
std::string resourcesDir();

}  // namespace gfx
