// What the pickers hand back to the conversation screen: each adds one entry to the list of
// composed attachments, in the order picked, and opens the strip that shows them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/util/TamorUtilities.h"
#include "chat/ChatViewController.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Url.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "views/ChatAttachView.h"

namespace {

using Type = TamorAttachmentObjectType;

std::shared_ptr<TamorAttachmentObject> entry(Type type, const std::shared_ptr<TamorObject>& object,
                                             const std::string& reference, const TamorValue& path) {
    auto a = std::make_shared<TamorAttachmentObject>();
    a->type = type;
    if (object) a->attachObject = object;
    if (!reference.empty()) a->attachString = reference;
    if (!path.emptyText()) a->path = path;
    return a;
}

std::string number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

std::string documentsFile(const std::string& guid, const char* suffix) {
    return (std::filesystem::path(MainViewController::defaultDocumentsPath()) / (guid + suffix)).string();
}

// The strip's square picture of a new photo: 81 points a side at the screen's scale, rounded
// corners, the image filling it and centred (the overflowing side cut).
gfx::Image previewOf(const gfx::Image& image, double scale) {
    const double side = 81 * scale;
    gfx::Context context({side, side});
    context.clearRect({0, 0, side, side});
    context.beginPath();
    context.addRoundedRect({0, 0, side, side}, 10 * scale);
    context.clip();
    const ui::Size size = image.size();
    if (size.width > 0 && size.height > 0) {
        const double k = std::max(side / size.width, side / size.height);
        const double w = size.width * k, h = size.height * k;
        context.drawImage(image, ui::Rect{(side - w) / 2, (side - h) / 2, w, h});
    }
    return context.makeImage();
}

}  // namespace

std::string ChatViewController::staticMapUrl(double latitude, double longitude) {
    const std::string& host = ChatAttachView::staticMapHost();
    if (host.empty()) return {};
    const std::string la = number(latitude), lo = number(longitude);
    const std::string url = host + "/maps/api/staticmap?center=" + la + "," + lo +
                            "&zoom=14&size=81x81&maptype=roadmap&scale=2&markers=color:black|size:mid|" + la + "," + lo +
                            "&sensor=false";
    return core::percentEscape(url, core::EscapeSet::url());
}

// --- The common end of the add operations

void ChatViewController::attachmentAdded(bool dismissPopover) {
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());
    if (!attachments.empty() && SendButton) SendButton->setEnabled(true);
    if (!isAttachMenuShowed && isViewLoaded()) {
        isFieldEditing = false;
        MessageField->textView()->resignFirstResponder();
        AttachButtonPressed(nullptr);
    }
    if (dismissPopover) iPadMainViewController::dismissPopover();
    draftChanged();
}

void ChatViewController::placeDidSelectedLon(double latitude, double longitude) {
    // One place at a time: the menu offers none while one is attached.
    if (isGeoSelected) return;
    isGeoSelected = true;
    lt = latitude;
    ln = longitude;
    auto geo = std::make_shared<TamorGeo>();
    geo->latitude = latitude;
    geo->longitude = longitude;
    attachments.push_back(entry(Type::Place, geo, "", staticMapUrl(latitude, longitude)));
    attachmentAdded(true);
}

void ChatViewController::didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo) {
    if (!photo) return;
    attachments.push_back(entry(Type::Photo, photo,
                                TamorAttachmentObject::attachStringFor(Type::Photo, photo->owner_id.toString(),
                                                                       photo->pid.toString()),
                                photo->src_small));
    attachmentAdded(true);
}

void ChatViewController::didSelectVideo(const std::shared_ptr<TamorVideo>& video) {
    if (!video) return;
    attachments.push_back(entry(Type::Video, video,
                                TamorAttachmentObject::attachStringFor(Type::Video, video->owner_id.toString(),
                                                                       video->vid.toString()),
                                !video->image.emptyText() ? video->image : video->thumb));
    attachmentAdded(true);
}

void ChatViewController::didSelectAudio(const std::shared_ptr<TamorAudio>& audio) {
    if (!audio) return;
    attachments.push_back(entry(
        Type::Audio, audio,
        TamorAttachmentObject::attachStringFor(Type::Audio, audio->owner_id.toString(), audio->aid.toString()), {}));
    attachmentAdded(true);
}

void ChatViewController::didSelectDoc(const std::shared_ptr<TamorDocument>& doc) {
    if (!doc) return;
    attachments.push_back(entry(
        Type::Document, doc,
        TamorAttachmentObject::attachStringFor(Type::Document, doc->owner_id.toString(), doc->did.toString()), {}));
    attachmentAdded(true);
}

void ChatViewController::attachMessages(const std::vector<std::shared_ptr<TamorMessage>>& messages) {
    bool joined = false;
    for (auto& a : attachments) {
        if (a->type != Type::ForwardedMessages) continue;
        auto* list = std::get_if<TamorAttachmentObject::Messages>(&a->attachObject);
        if (!list) {
            a->attachObject = TamorAttachmentObject::Messages{};
            list = std::get_if<TamorAttachmentObject::Messages>(&a->attachObject);
        }
        list->insert(list->end(), messages.begin(), messages.end());
        joined = true;
        break;
    }
    if (!joined) {
        auto a = std::make_shared<TamorAttachmentObject>();
        a->type = Type::ForwardedMessages;
        a->attachObject = TamorAttachmentObject::Messages(messages);
        attachments.push_back(a);
    }
    attachmentAdded(false);
}

void ChatViewController::attachPost(const std::shared_ptr<TamorPost>& post) {
    if (!post) return;
    attachments.push_back(entry(
        Type::WallPost, post,
        TamorAttachmentObject::attachStringFor(Type::WallPost, post->to_id.toString(), post->id.toString()), {}));
    attachmentAdded(false);
}

// --- The camera and the photo library

void ChatViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                            const ui::ImagePickerMediaInfo& info) {
    if (info.mediaType == ui::kMediaTypeImage && !info.originalImage.isNull()) {
        auto defaults = core::UserDefaults::standard();
        // "uploading" off asks for the smallest file, not a middle quality.
        const double quality = defaults && defaults->boolForKey("uploading") ? 1.0 : 0.0;
        const gfx::Image preview = previewOf(info.originalImage, ui::Screen::mainScreen().scale());
        const std::string guid = TamorUtilities::generateGUID();
        // A file that cannot be written shows an empty tile and fails its upload later, where
        // the member is told.
        std::string error;
        const std::string previewData = preview.encodePNG(&error);
        if (auto e = core::writeFileAtomically(documentsFile(guid, "_preview.jpg"), previewData))
            core::logWarning("the new photo's preview could not be written: " + e->description());
        const std::string fullData = info.originalImage.encodeJPEG(quality, &error);
        if (auto e = core::writeFileAtomically(documentsFile(guid, "_full.jpg"), fullData))
            core::logWarning("the new photo could not be written: " + e->description());
        attachments.push_back(entry(Type::NewPhoto, nullptr, "", guid));
    } else if (info.mediaType == ui::kMediaTypeMovie && !info.mediaURL.empty()) {
        const auto path = net::url::filePath(info.mediaURL);
        attachments.push_back(entry(Type::NewVideo, nullptr, "", path.value_or(info.mediaURL)));
    }
    if (!attachments.empty() && SendButton) SendButton->setEnabled(true);
    draftChanged();
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());
    if (!isAttachMenuShowed && isViewLoaded()) {
        isFieldEditing = false;
        MessageField->textView()->resignFirstResponder();
        AttachButtonPressed(nullptr);
    }
    imagePickerControllerDidCancel(picker);
}

void ChatViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    auto keep = imagePicker;
    if (picker.presentingViewController()) picker.dismissViewControllerAnimatedCompletion(true);
    if (isViewLoaded()) viewWillAppear(false);
    iPadMainViewController::dismissPopover();
    imagePicker.reset();
}
