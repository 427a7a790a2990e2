#pragma once
// Stands in for the photo library and the camera. Shown, it lists the pictures (and movies,
// when asked for) of the library folder under a bar with Cancel; a tap on one picks it. A
// picked picture is decoded and handed over as an image, a movie by its file URL. Nothing is
// captured: the camera is absent unless switched on.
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
    // The folder the library shows: set here, else $XDG_PICTURES_DIR, else ~/Pictures.
    static std::string libraryFolder();
    static void setLibraryFolder(std::string folder);
    // The files of the library the picker offers, by name: pictures, and movies when they are
    // among the media types.
    std::vector<std::string> libraryFiles() const;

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

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    class Library;
    ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::vector<std::string> mediaTypes_{kMediaTypeImage};
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::shared_ptr<Library> library_;
};

}  // namespace ui
