#include "platform/ui/ImagePickerController.h"

#include <algorithm>
#include <filesystem>

namespace ui {

namespace {
bool gCameraAvailable = false;

bool isMovie(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mov" || ext == ".mp4" || ext == ".m4v" || ext == ".3gp";
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
}  // namespace

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType type) {
    return type != ImagePickerControllerSourceType::Camera || gCameraAvailable;
}

void ImagePickerController::setCameraAvailable(bool available) { gCameraAvailable = available; }

bool ImagePickerController::pickFile(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail(error, "no such file: " + path);
    ImagePickerMediaInfo info;
    info.mediaType = isMovie(path) ? kMediaTypeMovie : kMediaTypeImage;
    if (std::find(mediaTypes_.begin(), mediaTypes_.end(), info.mediaType) == mediaTypes_.end())
        return fail(error, "the picker does not take " + info.mediaType);
    if (info.mediaType == kMediaTypeMovie) {
        info.mediaURL = "file://" + std::filesystem::absolute(path, ec).string();
    } else {
        std::string why;
        auto image = gfx::Image::fromFile(path, &why);
        if (!image) return fail(error, "cannot read the picture: " + why);
        info.originalImage = *image;
        if (allowsEditing_) info.editedImage = *image;
    }
    if (auto d = delegate()) d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    return true;
}

void ImagePickerController::cancel() {
    if (auto d = delegate()) d->imagePickerControllerDidCancel(*this);
}

}  // namespace ui
