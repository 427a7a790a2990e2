#include "news/WallViewCellWithComment.h"

#include <algorithm>

#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "news/NewsRows.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/RelativeTime.h"

namespace {

constexpr double kWidth = 320;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setHighlightedTextColor(gfx::Color::white());
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

std::shared_ptr<ui::ImageView> image(const ui::Rect& frame, const std::string& name = {}) {
    auto view = std::make_shared<ui::ImageView>(frame);
    if (!name.empty()) view->setImage(gfx::Image::named(name));
    return view;
}

std::shared_ptr<ui::Button> linkButton(const gfx::Font& font) {
    auto button = std::make_shared<ui::Button>();
    button->titleLabel().setFont(font);
    button->setTitleColorForState(news_rows::kLinkTitle, ui::ControlStateNormal);
    return button;
}

std::shared_ptr<UIFastLabel> fastLabel() {
    auto l = std::make_shared<UIFastLabel>(ui::Rect{57, 26, kWidth - 66, 0});
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

bool landscapeNow() { return news_rows::isLandscapeNumber(news_rows::statusBarOrientationNumber()); }

}  // namespace

std::shared_ptr<WallViewCellWithComment> WallViewCellWithComment::create() {
    auto cell = std::make_shared<WallViewCellWithComment>();
    cell->loadContent();
    cell->awakeFromNib();
    return cell;
}

WallViewCellWithComment::WallViewCellWithComment()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

WallViewCellWithComment::WallViewCellWithComment(std::string reuseIdentifier, bool withStrip)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)), withStrip_(withStrip) {}

std::shared_ptr<NewsPostCell> NewsPostCell::create() {
    auto cell = std::make_shared<NewsPostCell>();
    cell->loadContent();
    cell->awakeFromNib();
    return cell;
}

// What the cell does not place itself: the avatar, the name and time lines.
void WallViewCellWithComment::loadContent() {
    setFrame({0, 0, kWidth, 120});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background = std::make_shared<ui::View>(bounds());
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background->setUserInteractionEnabled(false);
    avatar1Image = image({9, 9, 40, 40}, "AvatarLoading_4");
    avatar1Image->setUserInteractionEnabled(true);
    nameLabel = label({57, 5, 186, 18}, gfx::Font::boldSystemFont(14), gfx::Color::rgb255(43, 58, 82));
    onlineImage = image({0, 12, 7, 10}, "Online");
    onlineImage->setHidden(true);
    timeLabel = label({57, 0, 200, 21}, gfx::Font::systemFont(12), gfx::Color::rgb255(150, 150, 150));
    timeLabel->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    messageLabel = fastLabel();
    cpyMessageLabel = fastLabel();
    repostImage = image({57, 0, 14, 13}, "Post_Repost");
    repostButton = linkButton(gfx::Font::boldSystemFont(12));
    showFullButton = linkButton(gfx::Font::systemFont(13));
    showFullButton->setFrame({57, 0, 120, 17});
    attachView = std::make_shared<ChatAttachView>(ui::Rect{57, 0, kWidth - 57, 0});
    authorImage = image({57, 0, 13, 14}, "Post_Signer");
    authorButton = linkButton(gfx::Font::boldSystemFont(12));
    likeImage = image({0, 0, 13, 12}, "Post_Like_Small");
    likeLabel = label({0, 0, 20, 21}, gfx::Font::systemFont(12), gfx::Color::rgb255(150, 150, 150));
    commentImage = image({0, 0, 13, 12}, "Post_Comment_Small");
    commentLabel = label({0, 0, 20, 21}, gfx::Font::systemFont(12), gfx::Color::rgb255(150, 150, 150));
    commentLastLabel = label({57, 0, kWidth - 66, 16}, gfx::Font::systemFont(12), gfx::Color::rgb255(150, 150, 150));
    commentLastImage = image({57, 0, 32, 32}, "AvatarLoading_4");
    commentNameLabel = label({94, 0, kWidth - 102, 16}, gfx::Font::boldSystemFont(12), gfx::Color::rgb255(43, 58, 82));
    commentTextLabel = label({94, 0, kWidth - 102, 16}, gfx::Font::systemFont(12), gfx::Color::rgb255(40, 40, 40));
    commentTextLabel->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             avatar1Image, nameLabel, onlineImage, timeLabel, cpyMessageLabel, repostImage, repostButton, messageLabel,
             showFullButton, attachView, authorImage, authorButton, likeImage, likeLabel, commentImage, commentLabel,
             commentLastLabel, commentLastImage, commentNameLabel, commentTextLabel})
        contentView()->addSubview(v);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{commentLastLabel, commentLastImage,
                                                                         commentNameLabel, commentTextLabel})
        v->setHidden(!withStrip_);
}

void WallViewCellWithComment::awakeFromNib() {
    repostButton->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    repostButton->titleLabel().setLineBreakMode(ui::LineBreakMode::TailTruncation);
    authorButton->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    auto self = std::static_pointer_cast<WallViewCellWithComment>(shared_from_this());
    messageLabel->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(self));
    cpyMessageLabel->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(self));
    showFullButton->setTitleForState(core::Strings::localized("ShowFull"), ui::ControlStateNormal);
    std::weak_ptr<WallViewCellWithComment> weak = self;
    for (const auto& button : {repostButton, authorButton})
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender, ui::ControlEvents) {
                if (auto me = weak.lock()) me->repostButtonClick(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
    showFullButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto me = weak.lock()) me->showFullButtonClick();
        },
        ui::ControlEventTouchUpInside);
}

std::string WallViewCellWithComment::timeText(double date, double now) {
    return RelativeTime::textForTime(date, now, RelativeTime::Variant::Full);
}

std::string WallViewCellWithComment::ownerName(std::int64_t id) {
    auto storage = APIStorage::sharedStorage();
    if (id < 0) {
        auto group = storage->getGroup(-id);
        return group ? group->name.toString() : std::string();
    }
    auto user = storage->getUser(id);
    return user ? news_rows::fullName(*user) : std::string();
}

void WallViewCellWithComment::setName(const std::string& name) {
    nameLabel->setText(name);
    placeName(186);
}

void WallViewCellWithComment::placeName(double cap) {
    const double width = std::min(ui::text::lineWidth(nameLabel->text(), nameLabel->font()), cap);
    const ui::Rect f = nameLabel->frame();
    onlineImage->setFrame({f.x() + width + 3, 12, 7, 10});
    return;
}

void WallViewCellWithComment::setOnline(bool online) { onlineImage->setHidden(!online); }

void WallViewCellWithComment::setPost(const std::shared_ptr<TamorPost>& post) {
    currentPost_ = post;
    if (!post) return;
    const TamorPost& p = *post;
    const bool repost = !p.cpy_owner_id.empty();
    repostButton->setHidden(!repost);
    repostImage->setHidden(!repost);
    cpyMessageLabel->setHidden(!repost);
    if (repost) {
        const std::int64_t source = p.cpy_commenter_id.empty() ? p.cpy_owner_id.toInt64() : p.cpy_commenter_id.toInt64();
        repostButton->setTitleForState(ownerName(source), ui::ControlStateNormal);
        cpyMessageLabel->setAttrString(p.cpy_text.empty() ? nullptr : p.attrStrCopy);
    }
    const bool signer = !p.signer_id.empty();
    authorButton->setHidden(!signer);
    authorImage->setHidden(!signer);
    if (signer) authorButton->setTitleForState(ownerName(p.signer_id.toInt64()), ui::ControlStateNormal);
    messageLabel->setAttrString(p.attrStr);
    const bool attached = p.attachments && !p.attachments->empty();
    attachView->setHidden(!attached);
    attachView->setAttachments(attached ? p.attachments : TamorList<TamorAttachment>());
    attachView->buildAttachments();
    timeLabel->setText(timeText(p.date.toDouble(), core::Clock::now()));

    const std::int64_t likes = p.likes ? p.likes->count.toInt64() : 0;
    const std::int64_t comments = p.comments ? p.comments->count.toInt64() : 0;
    if (likes == 0 && comments == 0) {
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{likeImage, likeLabel, commentImage, commentLabel})
            v->setHidden(true);
        setNeedsLayout();
        return;
    }
    const double H = bounds().height();
    auto measured = [](const ui::Label& l) { return std::min(ui::text::lineWidth(l.text(), l.font()), 200.0); };
    double x = timeLabel->frame().x() + measured(*timeLabel) + 16;
    if (likes != 0) {
        likeImage->setFrame({x, H - 19, 13, 12});
        likeLabel->setText(std::to_string(likes));
        const double w = measured(*likeLabel);
        likeLabel->setFrame({x + 17, H - 24, w, 21});
        likeImage->setHidden(false);
        likeLabel->setHidden(false);
        x += w + 31;
    } else {
        likeImage->setHidden(true);
        likeLabel->setHidden(true);
    }
    const bool showComments = comments != 0 && !hideComments && p.comments && p.comments->can_post.toBool();
    if (showComments) {
        commentImage->setFrame({x, H - 18, 13, 12});
        commentLabel->setText(std::to_string(comments));
        commentLabel->setFrame({x + 18, H - 24, measured(*commentLabel), 21});
    }
    commentImage->setHidden(!showComments);
    commentLabel->setHidden(!showComments);
    setNeedsLayout();
}

void WallViewCellWithComment::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = news_rows::layoutWidth();
    const ui::Rect content = contentView()->frame();
    contentView()->setFrame({content.x(), content.y(), W, content.height()});
    const double cellWidth = bounds().width();
    const double H = bounds().height();
    const int o = news_rows::statusBarOrientationNumber();
    const bool landscape = landscapeNow();
    timeLabel->setFrame({57, H - 25, 200, 21});
    if (!currentPost_) return;
    const TamorPost& p = *currentPost_;

    double T = 26;
    if (!p.cpy_owner_id.empty()) {
        const auto& size = landscape ? p.sizeCopyText.landscapeSize : p.sizeCopyText.portraitSize;
        const double Hc = size.height;
        cpyMessageLabel->setFrame({57, 26, size.width, Hc});
        cpyMessageLabel->setDrawOrientation(o);
        repostImage->setFrame({57, Hc + 32, 14, 13});
        repostButton->setFrame({75, Hc + 31, cellWidth - 84, 15});
        T = Hc + 51;
    }
    double h = landscape ? p.sizeText.landscapeSize.height : p.sizeText.portraitSize.height;
    const double cut = landscape ? p.sizeText.landscapeSizeTruncated.height : p.sizeText.portraitSizeTruncated.height;
    if (!p.expanded && cut != 0) {
        h = cut;
        showFullButton->setHidden(false);
        const double w = ui::text::lineWidth(showFullButton->currentTitle(), showFullButton->titleLabel().font()) + 4;
        showFullButton->setFrame({57, T + h + 2, w, 17});
    } else {
        showFullButton->setHidden(true);
    }
    messageLabel->setFrame({57, T, cellWidth - 66, h});
    messageLabel->setDrawOrientation(o);
    double Y = T + h;
    if (!showFullButton->isHidden()) Y += 17;

    const double S = p.signer_id.empty() ? 0 : 22;
    const double A = p.attachHeight;
    commentLastLabel->setFrame({57, S + Y + A + 10, cellWidth - 66, 16});
    commentLastImage->setFrame({57, S + Y + A + 30, 32, 32});
    commentNameLabel->setFrame({94, S + Y + A + 29, cellWidth - 102, 16});
    commentTextLabel->setFrame({94, S + Y + A + 46, cellWidth - 102, 16});

    const double G = (h != 0 || !p.cpy_owner_id.empty()) ? 7 : 4;
    attachView->setFrame({57, Y + G, cellWidth - 57, A});
    if (!p.signer_id.empty()) {
        authorImage->setFrame({57, Y + G + A + 1, 13, 14});
        authorButton->setFrame({75, Y + G + A, cellWidth - 84, 15});
    }
    auto atY = [](ui::View& v, double y) { v.setFrame({v.frame().x(), y, v.frame().width(), v.frame().height()}); };
    atY(*likeImage, H - 20);
    atY(*likeLabel, H - 25);
    atY(*commentImage, H - 19);
    atY(*commentLabel, H - 25);

    const double nameWidth = std::min(ui::text::lineWidth(nameLabel->text(), nameLabel->font()), W - 73);
    const ui::Rect n = nameLabel->frame();
    nameLabel->setFrame({n.x(), n.y(), nameWidth, n.height()});
    onlineImage->setFrame({n.x() + nameWidth + 3, 12, 7, 10});

    // Reused rows take their new frames at once.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             showFullButton, messageLabel, cpyMessageLabel, likeImage, likeLabel, commentImage, commentLabel,
             commentLastLabel, commentLastImage, commentNameLabel, commentTextLabel, attachView, authorButton, authorImage})
        v->removeAllAnimations();
}

void WallViewCellWithComment::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    if (selectionStyle() == ui::TableViewCellSelectionStyle::None) return;
    repostButton->setTitleColorForState(highlighted ? gfx::Color::white() : news_rows::kLinkHighlighted,
                                        ui::ControlStateHighlighted);
    authorButton->setTitleColorForState(highlighted ? gfx::Color::white() : news_rows::kLinkHighlighted,
                                        ui::ControlStateHighlighted);
    showFullButton->setTitleColorForState(highlighted ? gfx::Color::white() : news_rows::kShowFullHighlighted,
                                          ui::ControlStateHighlighted);
    messageLabel->setHighlightedTable(highlighted);
    cpyMessageLabel->setHighlightedTable(highlighted);
}

// The selected state reaches the texts and attachments, not the row's own look.
void WallViewCellWithComment::setSelectedAnimated(bool selected, bool) {
    if (selectionStyle() == ui::TableViewCellSelectionStyle::None) return;
    attachView->setHighlighted(selected);
    messageLabel->setHighlightedTable(selected);
    cpyMessageLabel->setHighlightedTable(selected);
}

std::shared_ptr<ui::View> WallViewCellWithComment::hitTest(ui::Point p, const ui::Event* event) {
    if (!bounds().contains(p)) return nullptr;
    if (isEditing()) return ui::TableViewCell::hitTest(p, event);
    for (const auto& sub : contentView()->subviews()) {
        if (sub->isHidden() || !sub->frame().contains(p)) continue;
        auto found = sub->hitTest({p.x - sub->frame().x(), p.y - sub->frame().y()}, event);
        if (found && found->isUserInteractionEnabled()) return found;
    }
    return std::static_pointer_cast<ui::View>(shared_from_this());
}

void WallViewCellWithComment::repostButtonClick(ui::Button& sender) {
    if (!currentPost_) return;
    const TamorPost& p = *currentPost_;
    std::int64_t id = 0;
    if (&sender == repostButton.get())
        id = p.cpy_commenter_id.empty() ? p.cpy_owner_id.toInt64() : p.cpy_commenter_id.toInt64();
    else
        id = p.signer_id.toInt64();
    news_rows::openWall(id, std::static_pointer_cast<ui::View>(shared_from_this()));
}

void WallViewCellWithComment::showFullButtonClick() {
    if (!currentPost_) return;
    currentPost_->expanded = true;
    showFullButton->setHidden(true);
    setNeedsLayout();
    // The table holding the row measures it again at its full height.
    for (auto v = superview(); v; v = v->superview())
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(v)) {
            table->reloadData();
            break;
        }
}

void WallViewCellWithComment::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    if (auto engine = AttachmentEngine::shared()) {
        engine->setShowFromView(std::static_pointer_cast<ui::View>(shared_from_this()));
        engine->processLink(link);
    }
}
