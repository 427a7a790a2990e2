#include "platform/gfx/Resources.h"

#include <cstdlib>

namespace gfx {

std::string resourcesDir() {
    if (const char* dir = std::getenv("TAMOR_RESOURCES_DIR"); dir && *dir) return dir;
    return TAMOR_RESOURCES_DIR;
}

}  // namespace gfx
