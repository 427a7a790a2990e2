#include "news/WallViewCellWithComment.h"

#include "SDK/model/TamorPost.h"
#include "platform/core/Device.h"

namespace {

std::shared_ptr<ui::Label> label(const gfx::Font& font, const gfx::Color& color) {
    auto l = std::make_shared<ui::Label>();
    l->setFont(font);
    l->setTextColor(color);
    l->setHighlightedTextColor(gfx::Color::white());
    l->setBackgroundColor(gfx::Color::clear());
    l->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    return l;
}

}  // namespace

void WallViewCellWithComment::loadContent() {
    WallViewCell::loadContent();
    commentLastLabel = label(gfx::Font::systemFont(12), gfx::Color::rgb255(150, 150, 150));
    commentLastImage = std::make_shared<ui::ImageView>();
    commentLastImage->setImage(gfx::Image::named("AvatarLoading_4"));
    commentNameLabel = label(gfx::Font::boldSystemFont(12), gfx::Color::rgb255(43, 58, 82));
    commentTextLabel = label(gfx::Font::systemFont(12), gfx::Color::rgb255(40, 40, 40));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{commentLastLabel, commentLastImage,
                                                                         commentNameLabel, commentTextLabel})
        contentView()->addSubview(v);
}

// The strip lies under the post's text (and its show-full line), its signer line and its
// attachments.
void WallViewCellWithComment::layoutSubviews() {
    WallViewCell::layoutSubviews();
    const TamorPost* p = currentPost_.get();
    const double w = frame().width();
    double top = 26, text = 0;
    bool cut = false;
    if (p) {
        const bool landscape = core::isLandscape(core::Device::orientation());
        if (!p->cpy_owner_id.empty())
            top = (landscape ? p->sizeCopyText.landscapeSize.height : p->sizeCopyText.portraitSize.height) + 51;
        text = landscape ? p->sizeText.landscapeSize.height : p->sizeText.portraitSize.height;
        const double truncated =
            landscape ? p->sizeText.landscapeSizeTruncated.height : p->sizeText.portraitSizeTruncated.height;
        if (!p->expanded && truncated != 0) {
            text = truncated;
            cut = true;
        }
    }
    const double y = top + text + (cut ? kShowFullRoom : 0);
    const double s = p && !p->signer_id.empty() ? 22 : 0;
    const double a = p ? p->attachHeight : 0;
    commentLastLabel->setFrame({57, s + y + a + 10, w - 66, 16});
    commentLastImage->setFrame({57, s + y + a + 30, 32, 32});
    commentNameLabel->setFrame({94, s + y + a + 29, w - 102, 16});
    commentTextLabel->setFrame({94, s + y + a + 46, w - 102, 16});
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{commentLastLabel, commentLastImage,
                                                                         commentNameLabel, commentTextLabel})
        v->removeAllAnimations();
}
