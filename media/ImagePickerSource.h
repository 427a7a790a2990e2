#pragma once
// The upload sheets ask where a picture or a video comes from: their first button is the
// camera, their second the library.
#include <optional>

#include "platform/ui/ImagePickerController.h"

// The source of the sheet's button, or none: for any other button (Cancel), and for a source
// this device lacks, which an alert tells the member ("CameraError", "GaleryError").
std::optional<ui::ImagePickerControllerSourceType> imagePickerSourceForButton(int index);
