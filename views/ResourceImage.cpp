#include "views/ResourceImage.h"

#include <filesystem>

#include "platform/gfx/Resources.h"

namespace resource_image {

gfx::Image named(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(gfx::resourcesDir()) / "images";
    if (!std::filesystem::exists(folder / (name + ".png")) && !std::filesystem::exists(folder / (name + "@2x.png")))
        return {};
    return gfx::Image::named(name);
}

}  // namespace resource_image
