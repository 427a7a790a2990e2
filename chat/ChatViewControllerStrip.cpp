// The attachment strip: a grid of square tiles, one per composed attachment, and the add tile
// after them. A tile's delete button removes its attachment while the others slide into place.
#include <cstdio>
#include <filesystem>

#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "chat/AttachStripGrid.h"
#include "chat/ChatPalette.h"
#include "chat/ChatViewController.h"
#include "platform/core/Device.h"
#include "platform/ui/Application.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachTile.h"
#include "views/TamorImageLoader.h"

namespace {

using Type = TamorAttachmentObjectType;
constexpr const char* kTileFilter = "10_81_81_aspfill";
constexpr int kRemovingTag = -1;

// Tile colours where the resources have no artwork.
constexpr gfx::Color kTileBackground = gfx::Color::rgb255(72, 96, 128);

using attach_tile::label;

std::string authorOf(const TamorPost& post) {
    auto storage = APIStorage::sharedStorage();
    const std::int64_t to = post.to_id.toInt64();
    if (to >= 1) {
        auto user = storage->getUser(to);
        return user ? user->first_name.toString() + " " + user->last_name.toString() : std::string();
    }
    auto group = storage->getGroup(-to);
    return group ? group->name.toString() : std::string();
}

}  // namespace

void ChatViewController::updateAttachScrollForInterfaceOrientation(bool animated, core::Orientation o) {
    if (!AttachScroll) return;
    const int n = static_cast<int>(attachments.size());
    const AttachStripGrid grid =
        attachStripGrid(n, AttachScroll->frame().size, core::Device::isTablet(), core::isLandscape(o));
    AttachScroll->setContentSize(grid.content);
    auto subviews = AttachScroll->subviews();
    if (animated && subviews.size() >= 2) {
        int i = 0;
        for (const auto& tile : subviews) {
            if (i > n) break;
            if (tile->tag() == kRemovingTag) continue;
            tile->setFrame(grid.tile(i));
            if (i < n)
                for (const auto& part : tile->subviews())
                    if (auto button = std::dynamic_pointer_cast<ui::Button>(part)) button->setTag(i);
            ++i;
        }
        return;
    }
    for (const auto& tile : subviews) tile->removeFromSuperview();
    for (int i = 0; i < n; ++i) {
        auto tile = buildTile(i);
        tile->setFrame(grid.tile(i));
        AttachScroll->addSubview(tile);
    }
    auto add = buildAddTile(n);
    add->setFrame(grid.tile(n));
    AttachScroll->addSubview(add);
}

std::shared_ptr<ui::View> ChatViewController::buildTile(int index) {
    const auto& a = attachments[static_cast<std::size_t>(index)];
    auto tile = std::make_shared<ui::View>(ui::Rect{0, 0, 90, 90});
    tile->setBackgroundColor(gfx::Color::clear());
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{4, 4, 81, 81});
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->setCornerRadius(10);
    picture->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    tile->addSubview(picture);
    auto overlay = std::make_shared<ui::ImageView>(ui::Rect{4, 4, 81, 81});
    overlay->setImage(chat_palette::named("AttachFrame"));
    tile->addSubview(overlay);

    auto artwork = [&](const char* name) {
        overlay->setImage({});
        gfx::Image image = chat_palette::named(name);
        if (!image.isNull())
            picture->setImage(image);
        else
            picture->setBackgroundColor(kTileBackground);
    };
    auto remote = [&](const TamorValue& url) {
        picture->setBackgroundColor(gfx::Color::gray(0.85));
        if (url.emptyText()) return;
        auto loader = TamorImageLoader::Instance();
        gfx::Image cached = loader->getImageFromMemoryForImageViewAndFilterCancel(url.toString(), picture, kTileFilter, true);
        if (!cached.isNull())
            picture->setImage(cached);
        else
            loader->loadImageAndImageViewAndFilterCancel(url.toString(), picture, kTileFilter, true);
    };

    switch (a->type) {
        case Type::Place:
        case Type::Photo:
        case Type::Video: remote(a->path); break;
        case Type::NewPhoto: {
            const auto file = std::filesystem::path(MainViewController::defaultDocumentsPath()) /
                              (a->path.toString() + "_preview.jpg");
            if (auto image = gfx::Image::fromFile(file.string())) picture->setImage(*image);
            break;
        }
        case Type::NewVideo: artwork("AttachVideo"); break;
        case Type::Audio: {
            artwork("AttachAudio");
            auto audio = a->object<TamorAudio>();
            auto artist = label({14, 47, 63, 20}, gfx::Font("Helvetica-Bold", 11), 1, false);
            auto title = label({14, 60, 63, 20}, gfx::Font("Helvetica", 10), 1, false);
            if (audio) {
                artist->setText(audio->artist.toString());
                title->setText(audio->title.toString());
            }
            tile->addSubview(artist);
            tile->addSubview(title);
            break;
        }
        case Type::ForwardedMessages: {
            artwork("ForwardedMessageAttachmentImage");
            auto count = label({8, 8, 72, 72}, gfx::Font("Helvetica-Bold", 30), 1, true);
            const auto* list = a->messages();
            count->setText(std::to_string(list ? list->size() : 0));
            tile->addSubview(count);
            break;
        }
        case Type::WallPost: {
            artwork("AttachPost");
            auto author = label({8, 44, 72, 40}, gfx::Font("Helvetica-Bold", 11), 2, true);
            if (auto post = a->object<TamorPost>()) author->setText(authorOf(*post));
            tile->addSubview(author);
            break;
        }
        case Type::Document: {
            artwork("AttachDocPreview");
            auto title = label({8, 44, 72, 40}, gfx::Font("Helvetica-Bold", 11), 2, true);
            if (auto doc = a->object<TamorDocument>()) title->setText(doc->title.toString());
            tile->addSubview(title);
            break;
        }
        default: break;
    }

    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    tile->addSubview(attach_tile::removeButton(index, [weak](ui::Button& button) {
        if (auto self = weak.lock()) self->deleteButtonClick(&button);
    }));
    return tile;
}

std::shared_ptr<ui::View> ChatViewController::buildAddTile(int) {
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    return attach_tile::addTile(kTileBackground, [weak](ui::Button& button) {
        if (auto self = weak.lock()) self->deleteButtonClick(&button);
    });
}

void ChatViewController::deleteButtonClick(ui::Button* sender) {
    if (!sender || sender->tag() < 0) {
        // The add tile: the sources, shown from the tile on the tablet.
        const ui::Rect from = sender && sender->superview() ? sender->superview()->frame() : ui::Rect{};
        showAttachSheet(from, AttachScroll);
        return;
    }
    const int index = sender->tag();
    if (index >= static_cast<int>(attachments.size())) return;
    if (attachments[static_cast<std::size_t>(index)]->type == Type::Place) {
        isGeoSelected = false;
        lt.reset();
        ln.reset();
    }
    sender->setHidden(true);
    std::shared_ptr<ui::View> tile = sender->superview();
    if (tile) tile->setTag(kRemovingTag);
    attachments.erase(attachments.begin() + index);
    draftChanged();
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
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
    if (attachments.empty() && trimmedText().empty() && SendButton) SendButton->setEnabled(false);
}
