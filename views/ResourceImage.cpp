#include "views/ResourceImage.h"

#include <filesystem>

namespace resource_image {

gfx::Image named(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(TAMOR_RESOURCES_DIR) / "images";
    if (!std::filesystem::exists(folder / (name + ".png")) && !std::filesystem::exists(folder / (name + "@2x.png")))
        return {};
    return gfx::Image::named(name);
}

}  // namespace resource_image
