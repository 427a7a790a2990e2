#pragma once
// Where a picture or a video comes from: the camera or the library. A source this device lacks
// is told to the member in an alert ("CameraError", "GaleryError").
#include <optional>

#include "platform/ui/ImagePickerController.h"

// True when the device has the source; else the alert shows and the answer is false.
bool imagePickerSourceAvailable(ui::ImagePickerControllerSourceType source);

// The upload sheets' first button is the camera, their second the library: the source of the
// sheet's button, or none for any other button (Cancel) and for a source the device lacks.
std::optional<ui::ImagePickerControllerSourceType> imagePickerSourceForButton(int index);
