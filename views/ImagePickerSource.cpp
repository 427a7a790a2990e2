#include "views/ImagePickerSource.h"

#include <string>
#include <vector>

#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"

bool imagePickerSourceAvailable(ui::ImagePickerControllerSourceType source) {
    if (ui::ImagePickerController::isSourceTypeAvailable(source)) return true;
    const bool camera = source == ui::ImagePickerControllerSourceType::Camera;
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(camera ? "CameraError" : "GaleryError"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK", std::vector<std::string>{});
    alert->show();
    return false;
}

std::optional<ui::ImagePickerControllerSourceType> imagePickerSourceForButton(int index) {
    if (index != 0 && index != 1) return std::nullopt;
    const auto source =
        index == 0 ? ui::ImagePickerControllerSourceType::Camera : ui::ImagePickerControllerSourceType::PhotoLibrary;
    if (!imagePickerSourceAvailable(source)) return std::nullopt;
    return source;
}
