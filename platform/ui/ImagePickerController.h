#pragma once
// Stands in for the photo library and the camera: nothing is browsed or captured here. The
// caller names the file that the user "picked"; a picture is decoded and handed over as an
// image, a movie is handed over by its file URL.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ImagePickerController;

enum class ImagePickerControllerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// What was picked: the media type, the picture (and its edited form when editing is on), or
// the movie's file URL.
struct ImagePickerMediaInfo {
    std::string mediaType;
    gfx::Image originalImage;
    gfx::Image editedImage;
    std::string mediaURL;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController&,
                                                                    const ImagePickerMediaInfo&) {}
    virtual void imagePickerControllerDidCancel(ImagePickerController&) {}
};

class ImagePickerController : public ViewController {
public:
    // The library is always there; the camera only when switched on (off on this machine).
    static bool isSourceTypeAvailable(ImagePickerControllerSourceType type);
    static void setCameraAvailable(bool available);

    ImagePickerControllerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerControllerSourceType t) { sourceType_ = t; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { delegate_ = std::move(d); }

    // The user picks this file. False, with the reason and without a delegate call, when it
    // cannot be read or decoded, or its kind is not among the media types.
    bool pickFile(const std::string& path, std::string* error = nullptr);
    // The user taps Cancel.
    void cancel();

private:
    ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::vector<std::string> mediaTypes_{kMediaTypeImage};
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace ui
