#include "chat/GroupSearchCell.h"

#include "SDK/model/TamorUser.h"
#include "platform/gfx/Font.h"
#include "storage/APIStorage.h"
#include "views/AvatarURL.h"
#include "views/TamorImageLoader.h"

namespace {

constexpr const char* kPlaceholder = "AvatarLoading_4";

}  // namespace

GroupSearchCell::GroupSearchCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, 52});
    contentView()->setFrame(bounds());
    for (auto& view : avatarImages) {
        view = std::make_shared<ui::ImageView>(ui::Rect{});
        contentView()->addSubview(view);
    }
    nameLabel = std::make_shared<ui::Label>(ui::Rect{54, 15, 240, 21});
    nameLabel->setFont(gfx::Font::boldSystemFont(17));
    nameLabel->setBackgroundColor(gfx::Color::clear());
    nameLabel->setHighlightedTextColor(gfx::Color::white());
    nameLabel->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    nameLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    contentView()->addSubview(nameLabel);
}

std::array<ui::Rect, 4> GroupSearchCell::avatarFrames(std::size_t count) {
    using R = ui::Rect;
    switch (count) {
        case 1: return {R{6, 6, 40, 40}, R{}, R{}, R{}};
        case 2: return {R{6, 6, 19, 40}, R{27, 6, 19, 40}, R{}, R{}};
        case 3: return {R{6, 6, 19, 40}, R{27, 6, 19, 19}, R{27, 27, 19, 19}, R{}};
        default: return {R{6, 6, 19, 19}, R{27, 6, 19, 19}, R{6, 27, 19, 19}, R{27, 27, 19, 19}};
    }
}

void GroupSearchCell::showChat(const std::string& title, const std::vector<std::int64_t>& members) {
    nameLabel->setText(title);
    const auto frames = avatarFrames(members.size());
    auto loader = TamorImageLoader::Instance();
    auto storage = APIStorage::sharedStorage();
    for (std::size_t i = 0; i < avatarImages.size(); ++i) {
        const auto& view = avatarImages[i];
        const bool shown = frames[i].width() > 0;
        view->setHidden(!shown);
        if (!shown) continue;
        view->setFrame(frames[i]);
        auto user = i < members.size() && storage ? storage->getUser(members[i]) : nullptr;
        if (!user) {
            loader->cancelLoadingForImageView(view);
            view->setImage(gfx::Image::named(kPlaceholder));
            continue;
        }
        const std::string url = avatar_url::forScreen(*user);
        const std::string filter = "4_" + std::to_string(static_cast<int>(frames[i].width())) + "_" +
                                   std::to_string(static_cast<int>(frames[i].height())) + "_aspfill";
        if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, filter, true)) {
            view->setImage(image);
            continue;
        }
        view->setImage(gfx::Image::named(kPlaceholder));
        loader->loadImageAndImageViewAndFilterCancel(url, view, filter, true);
    }
}
