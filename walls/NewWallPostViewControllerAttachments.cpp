// The composer's attachments: the strip of tiles and its layout, removing a tile, the sheets
// that open the sources, and what the image picker and the picker screens hand back.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/util/TamorUtilities.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/AudioScreens.h"
#include "shell/MainViewController.h"
#include "shell/MediaScreens.h"
#include "views/AttachTile.h"
#include "views/TamorImageLoader.h"
#include "walls/NewWallPostPalette.h"
#include "walls/NewWallPostViewController.h"

namespace {

using Type = TamorAttachmentObjectType;
constexpr const char* kTileFilter = "10_81_81_aspfill";

std::string attachmentString(const char* key) { return core::Strings::localized(key); }

std::string documentsFile(const std::string& guid, const char* suffix) {
    return (std::filesystem::path(MainViewController::defaultDocumentsPath()) / (guid + suffix)).string();
}

std::shared_ptr<TamorAttachmentObject> entry(Type type, const std::shared_ptr<TamorObject>& object,
                                             const std::string& reference, const TamorValue& path) {
    auto a = std::make_shared<TamorAttachmentObject>();
    a->type = type;
    if (object) a->attachObject = object;
    if (!reference.empty()) a->attachString = reference;
    if (!path.emptyText()) a->path = path;
    return a;
}

// The strip's square picture of a new photo: 81 points a side at the screen's scale, rounded
// corners, the image filling it, centred both ways.
gfx::Image previewOf(const gfx::Image& image, double scale) {
    const double side = 81 * scale;
    gfx::Context context({side, side});
    context.clearRect({0, 0, side, side});
    context.beginPath();
    context.addRoundedRect({0, 0, side, side}, 10 * scale);
    context.clip();
    const ui::Size size = image.size();
    if (size.width > 0 && size.height > 0) {
        const double f = std::max(side / size.width, side / size.height);
        const double w = size.width * f, h = size.height * f;
        context.drawImage(image, ui::Rect{(side - w) / 2, (side - h) / 2, w, h});
    }
    return context.makeImage();
}

}  // namespace

// --- The strip's geometry

NewWallPostViewController::StripGrid NewWallPostViewController::stripGrid(int attachments, ui::Size strip,
                                                                          bool fourColumns) {
    StripGrid g;
    const int n = std::max(0, attachments);
    const double W = strip.width, H = strip.height;
    const int C = fourColumns ? 4 : 3;
    g.columns = C;
    g.rows = (n + 1 + C - 1) / C;
    g.used = std::min(C, n + 1);
    const double G = static_cast<int>((H - 180 - 20) / 2);
    g.rowGap = G > 8 ? G : 8;
    g.columnGap = static_cast<int>((W - kTile * C - 20) / (C - 1));
    g.left = g.used < C ? ((W - 20) - (kTile * g.used + g.columnGap * (g.used - 1))) / 2 + 10 : 10;
    g.content = {W, std::max(H, kTile * g.rows + g.rowGap * (g.rows - 1) + 20)};
    return g;
}

ui::Rect NewWallPostViewController::StripGrid::tile(int i) const {
    return {left + (columnGap + kTile) * (i % columns), (rowGap + kTile) * (i / columns) + 10, kTile, kTile};
}

void NewWallPostViewController::updateAttachScrollForInterfaceOrientation(bool animated, core::Orientation o) {
    if (!AttachScroll) return;
    const int n = static_cast<int>(attachments.size());
    const bool four = core::Device::isTablet() || core::isLandscape(o);
    const StripGrid grid = stripGrid(n, AttachScroll->frame().size, four);
    AttachScroll->setContentSize(grid.content);
    auto tiles = AttachScroll->subviews();
    if (animated && tiles.size() >= 2) {
        // Only move: tiles on their way out (tag -1) are skipped, the others renumbered.
        int i = 0;
        for (const auto& tile : tiles) {
            if (tile->tag() == kRemovingTag) continue;
            if (i > n) break;
            tile->setFrame(grid.tile(i));
            if (i < n)
                for (const auto& part : tile->subviews())
                    if (auto button = std::dynamic_pointer_cast<ui::Button>(part)) button->setTag(i);
            ++i;
        }
        return;
    }
    for (const auto& tile : tiles) tile->removeFromSuperview();
    for (int i = 0; i < n; ++i) {
        auto tile = buildTile(i);
        tile->setFrame(grid.tile(i));
        AttachScroll->addSubview(tile);
    }
    auto add = buildAddTile();
    add->setFrame(grid.tile(n));
    AttachScroll->addSubview(add);
}

std::shared_ptr<ui::View> NewWallPostViewController::buildTile(int index) {
    using namespace new_wall_post_palette;
    const auto& a = attachments[static_cast<std::size_t>(index)];
    auto tile = std::make_shared<ui::View>(ui::Rect{0, 0, kTile, kTile});
    tile->setBackgroundColor(gfx::Color::clear());
    tile->setClipsToBounds(true);
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{4, 4, 81, 81});
    picture->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    picture->setClipsToBounds(true);
    picture->setCornerRadius(10);
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    tile->addSubview(picture);
    auto frameOverlay = [&] {
        auto overlay = std::make_shared<ui::ImageView>(ui::Rect{4, 4, 81, 81});
        overlay->setImage(named("AttachFrame"));
        tile->addSubview(overlay);
    };
    auto artwork = [&](const char* name) {
        gfx::Image image = named(name);
        if (!image.isNull()) picture->setImage(image);
        else picture->setBackgroundColor(kTileBackground);
    };
    switch (a->type) {
        case Type::Photo:
        case Type::Video: {
            picture->setBackgroundColor(gfx::Color::gray(0.85));
            const std::string url = a->path.toString();
            if (!url.empty()) {
                auto loader = TamorImageLoader::Instance();
                gfx::Image cached = loader->getImageFromMemoryForImageViewAndFilterCancel(url, picture, kTileFilter, true);
                if (!cached.isNull()) picture->setImage(cached);
                else loader->loadImageAndImageViewAndFilterCancel(url, picture, kTileFilter, true);
            }
            frameOverlay();
            break;
        }
        case Type::NewPhoto: {
            if (auto image = gfx::Image::fromFile(documentsFile(a->path.toString(), "_preview.jpg")))
                picture->setImage(*image);
            frameOverlay();
            break;
        }
        case Type::NewVideo: {
            artwork("AttachVideo");
            auto mark = attach_tile::label({8, 30, 72, 30}, gfx::Font("Helvetica-Bold", 13), 1, true);
            mark->setText(attachmentString("FromVideo"));
            if (named("AttachVideo").isNull()) tile->addSubview(mark);
            break;
        }
        case Type::Audio: {
            artwork("AttachAudio");
            auto artist = attach_tile::label({14, 47, 63, 20}, gfx::Font("Helvetica-Bold", 11), 1, false);
            auto title = attach_tile::label({14, 60, 63, 20}, gfx::Font("Helvetica", 10), 1, false);
            if (auto audio = a->object<TamorAudio>()) {
                artist->setText(audio->artist.toString());
                title->setText(audio->title.toString());
            }
            tile->addSubview(artist);
            tile->addSubview(title);
            break;
        }
        case Type::Document: {
            artwork("AttachDocPreview");
            auto title = attach_tile::label({8, 44, 72, 40}, gfx::Font("Helvetica-Bold", 11), 2, true);
            if (auto doc = a->object<TamorDocument>()) title->setText(doc->title.toString());
            tile->addSubview(title);
            break;
        }
        default: break;
    }
    std::weak_ptr<NewWallPostViewController> weak = me();
    tile->addSubview(attach_tile::removeButton(index, [weak](ui::Button& button) {
        if (auto composer = weak.lock()) composer->deleteButtonClick(button);
    }));
    return tile;
}

std::shared_ptr<ui::View> NewWallPostViewController::buildAddTile() {
    std::weak_ptr<NewWallPostViewController> weak = me();
    return attach_tile::addTile(new_wall_post_palette::kTileBackground, [weak](ui::Button& button) {
        if (auto composer = weak.lock()) composer->deleteButtonClick(button);
    });
}

void NewWallPostViewController::deleteButtonClick(ui::Button& button) {
    // The list is indexed by the running uploads: it stays as it is until they end.
    if (sending) return;
    if (button.tag() == kRemovingTag) {
        openAddSheet();
        return;
    }
    const int index = button.tag();
    if (index < 0 || index >= static_cast<int>(attachments.size())) return;
    button.setHidden(true);
    std::shared_ptr<ui::View> tile = button.superview();
    if (tile) tile->setTag(kRemovingTag);
    const auto removed = attachments[static_cast<std::size_t>(index)];
    attachments.erase(attachments.begin() + index);
    // A picked photo taken off the list leaves no files behind.
    if (removed->type == Type::NewPhoto) {
        std::error_code ignored;
        std::filesystem::remove(documentsFile(removed->path.toString(), "_full.jpg"), ignored);
        std::filesystem::remove(documentsFile(removed->path.toString(), "_preview.jpg"), ignored);
    }
    ui::View::animateWithDurationAnimationsCompletion(
        0.3,
        [this, tile] {
            if (tile) {
                const ui::Rect f = tile->frame();
                tile->setFrame({f.x() + 45, f.y() + 45, 0, 0});
            }
            updateAttachScrollForInterfaceOrientation(true, ui::Application::sharedApplication().statusBarOrientation());
        },
        [tile](bool) {
            if (tile) tile->removeFromSuperview();
        });
    if (attachments.empty() && MessageField && MessageField->text().find_first_not_of(" \n") == std::string::npos &&
        SendButton)
        SendButton->setEnabled(false);
}

void NewWallPostViewController::attachmentAdded() {
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());
    if (!isViewLoaded() || !SendButton) return;
    SendButton->setEnabled(true);
    if (MessageField) MessageField->resignFirstResponder();
    AttachArrow->setAlpha(1);
    AttachArrowDark->setAlpha(1);
    AttachScroll->setAlpha(1);
}

// --- Sheets

void NewWallPostViewController::PhotoButtonClick() {
    if (!MessageField) return;
    if (!attachments.empty() || core::Device::isTablet()) MessageField->resignFirstResponder();
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", me(), attachmentString("Cancel"), "", std::vector<std::string>{attachmentString("FromCameraV"), attachmentString("FromLibrary"), attachmentString("FromLibrary2")});
    sheet->setTag(kPhotoSheet);
    sheet->showInView(view());
    showPanel(Panel::Strip, true);
    setMapButtonBySwitch();
    setSettingsButtonActive(false);
}

void NewWallPostViewController::PlusButtonClick() {
    if (!MessageField) return;
    if (!attachments.empty() || core::Device::isTablet()) MessageField->resignFirstResponder();
    auto sheet = std::make_shared<ui::ActionSheet>("", me(), attachmentString("Cancel"), "",
                                                   std::vector<std::string>{attachmentString("FromAudio"), attachmentString("FromVideo"), attachmentString("doc")});
    sheet->setTag(kMoreSheet);
    sheet->showInView(view());
    showPanel(Panel::Strip, true);
    setMapButtonBySwitch();
    setSettingsButtonActive(false);
}

void NewWallPostViewController::openAddSheet() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", me(), attachmentString("Cancel"), "",
        std::vector<std::string>{attachmentString("FromCameraV"), attachmentString("FromLibrary"), attachmentString("FromLibrary2"), attachmentString("FromAudio"), attachmentString("FromVideo"),
                                 attachmentString("doc")});
    sheet->setTag(kAddSheet);
    sheet->showInView(view());
}

void NewWallPostViewController::actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    if (index < 0 || index == sheet.cancelButtonIndex()) return;
    // The more sheet's three lie at 3, 4 and 5 of the full list.
    const int choice = sheet.tag() == kMoreSheet ? index + 3 : index;
    if (choice > 5) return;
    auto self = me();
    const TamorValue member(TamorAPIController::Instance()->user_id);
    auto pushPicker = [this](const ui::ViewControllerPtr& picker) {
        if (!picker) return;
        if (auto nav = navigationController()) nav->pushViewControllerAnimated(picker, true);
    };
    std::weak_ptr<NewWallPostViewController> weak = self;
    switch (choice) {
        case 0:
        case 1: {
            const auto source = choice == 0 ? ui::ImagePickerControllerSourceType::Camera
                                            : ui::ImagePickerControllerSourceType::PhotoLibrary;
            if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
                showAlert(attachmentString(choice == 0 ? "CameraError" : "GaleryError"));
                return;
            }
            auto picker = std::make_shared<ui::ImagePickerController>();
            picker->setSourceType(source);
            picker->setMediaTypes({ui::kMediaTypeImage, ui::kMediaTypeMovie});
            picker->setDelegate(self);
            if (core::Device::isTablet()) {
                popover = std::make_shared<ui::PopoverController>(picker);
                popover->setPopoverContentSizeAnimated({320, 480}, false);
                popover->setDelegate(self);
                popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
                    CameraButton->frame(), AttachButtonsView, ui::PopoverArrowDirectionAny, true);
            } else if (auto nav = navigationController()) {
                nav->presentModalViewControllerAnimated(picker, true);
            }
            return;
        }
        case 2:
            if (auto media = MediaScreens::shared())
                pushPicker(media->photoPickerScreen(
                    [weak](const std::shared_ptr<TamorPhoto>& photo) {
                        if (auto c = weak.lock()) c->didSelectPhoto(photo);
                    },
                    self));
            return;
        case 3:
            if (auto audio = AudioScreens::shared())
                pushPicker(audio->audioPickerScreen(
                    [weak](const std::shared_ptr<TamorAudio>& track) {
                        if (auto c = weak.lock()) c->didSelectAudio(track);
                    },
                    self));
            return;
        case 4:
            if (auto media = MediaScreens::shared())
                pushPicker(media->videoPickerScreen(
                    [weak](const std::shared_ptr<TamorVideo>& video) {
                        if (auto c = weak.lock()) c->didSelectVideo(video);
                    },
                    self));
            return;
        case 5:
            if (auto media = MediaScreens::shared())
                pushPicker(media->documentPickerScreen(
                    [weak](const std::shared_ptr<TamorDocument>& doc) {
                        if (auto c = weak.lock()) c->didSelectDoc(doc);
                    },
                    self));
            return;
        default: return;
    }
}

// --- What the pickers hand back

void NewWallPostViewController::didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo) {
    if (!photo || sending) return;
    attachments.push_back(entry(Type::Photo, photo,
                                TamorAttachmentObject::attachStringFor(Type::Photo, photo->owner_id.toString(),
                                                                       photo->pid.toString()),
                                photo->src));
    attachmentAdded();
}

void NewWallPostViewController::didSelectVideo(const std::shared_ptr<TamorVideo>& video) {
    if (!video || sending) return;
    attachments.push_back(entry(Type::Video, video,
                                TamorAttachmentObject::attachStringFor(Type::Video, video->owner_id.toString(),
                                                                       video->vid.toString()),
                                !video->image.emptyText() ? video->image : video->thumb));
    attachmentAdded();
}

void NewWallPostViewController::didSelectAudio(const std::shared_ptr<TamorAudio>& audio) {
    if (!audio || sending) return;
    attachments.push_back(entry(
        Type::Audio, audio,
        TamorAttachmentObject::attachStringFor(Type::Audio, audio->owner_id.toString(), audio->aid.toString()), {}));
    attachmentAdded();
}

void NewWallPostViewController::didSelectDoc(const std::shared_ptr<TamorDocument>& doc) {
    if (!doc || sending) return;
    attachments.push_back(entry(
        Type::Document, doc,
        TamorAttachmentObject::attachStringFor(Type::Document, doc->owner_id.toString(), doc->did.toString()), {}));
    attachmentAdded();
}

void NewWallPostViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
    if (sending) return;
    if (info.mediaType == ui::kMediaTypeImage && !info.originalImage.isNull()) {
        // "uploading" off asks for the smallest file, not a middle quality.
        const double quality = core::UserDefaults::standard()->boolForKey("uploading") ? 1.0 : 0.0;
        const gfx::Image preview = previewOf(info.originalImage, ui::Screen::mainScreen().scale());
        const std::string guid = TamorUtilities::generateGUID();
        // A file that cannot be written shows an empty tile and fails its upload later, where
        // the member is told.
        std::string error;
        if (auto e = core::writeFileAtomically(documentsFile(guid, "_preview.jpg"), preview.encodePNG(&error)))
            core::logWarning("the picked photo's preview could not be written: " + e->description());
        if (auto e = core::writeFileAtomically(documentsFile(guid, "_full.jpg"),
                                               info.originalImage.encodeJPEG(quality, &error)))
            core::logWarning("the picked photo could not be written: " + e->description());
        attachments.push_back(entry(Type::NewPhoto, nullptr, "", guid));
    } else if (info.mediaType == ui::kMediaTypeMovie && !info.mediaURL.empty()) {
        const auto path = net::url::filePath(info.mediaURL);
        attachments.push_back(entry(Type::NewVideo, nullptr, "", path.value_or(info.mediaURL)));
    }
    if (!isViewLoaded()) return;  // the strip is built when the view loads
    if (!attachments.empty() && SendButton) SendButton->setEnabled(true);
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());
    if (picker.presentingViewController()) picker.presentingViewController()->dismissModalViewControllerAnimated(true);
    viewWillAppear(false);
    if (MessageField) MessageField->resignFirstResponder();
    if (AttachArrow) {
        AttachArrow->setAlpha(1);
        AttachArrowDark->setAlpha(1);
        AttachScroll->setAlpha(1);
    }
    if (popover) {
        popover->dismissPopoverAnimated(true);
        popover.reset();
    }
}

void NewWallPostViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    if (picker.presentingViewController()) picker.presentingViewController()->dismissModalViewControllerAnimated(true);
    if (isViewLoaded()) viewWillAppear(false);
    if (popover) {
        popover->dismissPopoverAnimated(true);
        popover.reset();
    }
}

void NewWallPostViewController::popoverControllerDidDismissPopover(ui::PopoverController& p) {
    if (popover && popover.get() == &p) popover.reset();
}
