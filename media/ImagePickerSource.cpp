#include "media/ImagePickerSource.h"

#include <string>
#include <vector>

#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"

std::optional<ui::ImagePickerControllerSourceType> imagePickerSourceForButton(int index) {
    if (index != 0 && index != 1) return std::nullopt;
    const auto source =
        index == 0 ? ui::ImagePickerControllerSourceType::Camera : ui::ImagePickerControllerSourceType::PhotoLibrary;
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(index == 0 ? "CameraError" : "GaleryError"),
                                                     std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                     std::vector<std::string>{});
        alert->show();
        return std::nullopt;
    }
    return source;
}
