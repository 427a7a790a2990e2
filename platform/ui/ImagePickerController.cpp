#include "platform/ui/ImagePickerController.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

namespace {
bool gCameraAvailable = false;
std::string gLibraryFolder;

constexpr double kBarHeight = 44;
constexpr double kRowHeight = 64;
constexpr double kThumb = 56;

bool isPicture(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool isMovie(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mov" || ext == ".mp4" || ext == ".m4v" || ext == ".3gp";
}

// The library's thumbnails are read and decoded here, one at a time, off the main thread: a
// folder of large pictures, or pictures made to blow up when decoded, never holds up the list.
core::DispatchQueue& thumbnailQueue() {
    static auto* queue = new core::DispatchQueue("com.tamor.image-picker.thumbnails");  // process-wide
    return *queue;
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

std::string ImagePickerController::libraryFolder() {
    if (!gLibraryFolder.empty()) return gLibraryFolder;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

void ImagePickerController::setLibraryFolder(std::string folder) { gLibraryFolder = std::move(folder); }

std::vector<std::string> ImagePickerController::libraryFiles() const {
    const bool movies = std::find(mediaTypes_.begin(), mediaTypes_.end(), kMediaTypeMovie) != mediaTypes_.end();
    const bool pictures = std::find(mediaTypes_.begin(), mediaTypes_.end(), kMediaTypeImage) != mediaTypes_.end();
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(libraryFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string path = it->path().string();
        if ((pictures && isPicture(path)) || (movies && isMovie(path))) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The library's list: one row per file with its thumbnail and its name; a tap picks the file.
// A row shows the placeholder until its thumbnail is made (once, off the main thread, when the
// row first shows), and keeps it for a file that is no picture or one past the bounds.
class ImagePickerController::Library : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Library(ImagePickerController& picker) : picker_(picker) {}

    void reload() {
        files = picker_.libraryFiles();
        thumbs_.clear();
        ++generation_;
    }

    void setTable(std::weak_ptr<TableView> table) { table_ = std::move(table); }

    int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(files.size()); }

    TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("file");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "file");
        const std::string& path = files.at(static_cast<std::size_t>(ip.row));
        cell->textLabel()->setText(std::filesystem::path(path).filename().string());
        cell->imageView()->setImage(thumbnail(path));
        return cell;
    }

    void tableViewDidSelectRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        table.deselectRowAtIndexPathAnimated(ip, true);
        // The delegate usually lets go of the picker when it is answered.
        auto keepPicker = std::static_pointer_cast<ImagePickerController>(picker_.self());
        auto keepLibrary = keepPicker->library_;
        const std::string path = files.at(static_cast<std::size_t>(ip.row));
        std::string error;
        if (picker_.pickFile(path, &error)) return;
        auto alert = std::make_shared<AlertView>("", error, std::weak_ptr<AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
        alert->show();
    }

    std::vector<std::string> files;

private:
    gfx::Image thumbnail(const std::string& path) {
        auto found = thumbs_.find(path);
        if (found != thumbs_.end()) return found->second;
        gfx::Image placeholder = gfx::Image::placeholder({kThumb, kThumb});
        if (!isPicture(path)) {
            thumbs_.emplace(path, placeholder);
            return placeholder;
        }
        if (making_.insert(path).second) {
            const double scale = Screen::mainScreen().scale();
            std::weak_ptr<Library> weak = picker_.library_;
            thumbnailQueue().async([weak, path, scale, generation = generation_] {
                std::string why;
                std::optional<gfx::Image> thumb;
                if (auto image = gfx::Image::fromOutsideFile(path, {kThumb * scale, kThumb * scale}, &why))
                    thumb = image->scaledToSize({kThumb, kThumb}, scale);
                else
                    core::logWarning("image picker: no thumbnail for " + path + ": " + why);
                core::DispatchQueue::main().async([weak, path, generation, thumb = std::move(thumb)] {
                    if (auto library = weak.lock()) library->thumbnailMade(path, generation, thumb);
                });
            });
        }
        return placeholder;
    }

    void thumbnailMade(const std::string& path, std::uint64_t generation, const std::optional<gfx::Image>& thumb) {
        making_.erase(path);
        if (generation != generation_) return;  // the list was read again meanwhile
        thumbs_[path] = thumb ? *thumb : gfx::Image::placeholder({kThumb, kThumb});
        auto table = table_.lock();
        if (!table) return;
        for (const auto& ip : table->indexPathsForVisibleRows())
            if (files.at(static_cast<std::size_t>(ip.row)) == path)
                if (auto cell = table->cellForRowAtIndexPath(ip)) cell->imageView()->setImage(thumbs_[path]);
    }

    ImagePickerController& picker_;
    std::weak_ptr<TableView> table_;
    std::map<std::string, gfx::Image> thumbs_;
    std::set<std::string> making_;
    std::uint64_t generation_ = 0;
};

void ImagePickerController::loadView() {
    ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    const double w = root->bounds().width();
    auto bar = std::make_shared<View>(Rect{0, 0, w, kBarHeight});
    bar->setAutoresizingMask(AutoresizingFlexibleWidth);
    bar->setBackgroundColor(gfx::Color::rgb255(48, 52, 58));
    auto title = std::make_shared<Label>(Rect{80, 0, w - 160, kBarHeight});
    title->setAutoresizingMask(AutoresizingFlexibleWidth);
    title->setText(sourceType_ == ImagePickerControllerSourceType::Camera ? "Camera" : "Photos");
    title->setFont(gfx::Font::boldSystemFont(18));
    title->setTextColor(gfx::Color::white());
    title->setBackgroundColor(gfx::Color::clear());
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = std::make_shared<Button>(ButtonType::Custom);
    cancelButton->setFrame({w - 78, 7, 70, 30});
    cancelButton->setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    cancelButton->setTitleForState("Cancel", ControlStateNormal);
    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(self());
    cancelButton->addTargetActionForControlEvents(
        [weak](Control&, ControlEvents) {
            if (auto picker = weak.lock()) picker->cancel();
        },
        ControlEventTouchUpInside);
    bar->addSubview(cancelButton);
    root->addSubview(bar);

    library_ = std::make_shared<Library>(*this);
    auto table = std::make_shared<TableView>(Rect{0, kBarHeight, w, root->bounds().height() - kBarHeight});
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    table->setRowHeight(kRowHeight);
    table->setDataSource(library_);
    table->setDelegate(library_);
    library_->setTable(table);
    root->addSubview(table);
    auto empty = std::make_shared<Label>(Rect{20, kBarHeight + 20, w - 40, 60});
    empty->setAutoresizingMask(AutoresizingFlexibleWidth);
    empty->setNumberOfLines(0);
    empty->setTextAlignment(TextAlignment::Center);
    empty->setTextColor(gfx::Color::gray(0.5));
    empty->setTag(1);
    root->addSubview(empty);
}

void ImagePickerController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (!library_) return;
    library_->reload();
    for (const auto& v : view()->subviews()) {
        if (auto table = std::dynamic_pointer_cast<TableView>(v)) table->reloadData();
        if (auto empty = std::dynamic_pointer_cast<Label>(v); empty && empty->tag() == 1) {
            empty->setHidden(!library_->files.empty());
            empty->setText("No photos in " + libraryFolder());
        }
    }
}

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
        auto image = gfx::Image::fromOutsideFile(path, {}, &why);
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
