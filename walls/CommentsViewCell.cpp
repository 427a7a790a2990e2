#include "walls/CommentsViewCell.h"

#include <algorithm>
#include <cmath>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/RelativeTime.h"
#include "walls/WallPalette.h"
#include "walls/WallViewCell.h"

namespace {

double measuredWidth(const std::string& text, const gfx::Font& font, double limit) {
    return std::min(limit, std::ceil(ui::text::lineWidth(text, font)));
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setHighlightedTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

std::string replaceFirst(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

}  // namespace

CommentsViewCell::CommentsViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<CommentsViewCell> CommentsViewCell::create() {
    auto cell = std::make_shared<CommentsViewCell>();
    cell->loadContent();
    cell->awakeFromNib();
    return cell;
}

void CommentsViewCell::loadContent() {
    setFrame({0, 0, 320, 62});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background = std::make_shared<ui::View>(bounds());
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background->setBackgroundColor(gfx::Color::white());
    avatar1Image = std::make_shared<ui::ImageView>(ui::Rect{9, 9, 40, 40});
    avatar1Image->setImage(gfx::Image::named("AvatarLoading_4"));
    avatar1Image->setUserInteractionEnabled(true);
    nameLabel = makeLabel({57, 6, 200, 18}, gfx::Font::boldSystemFont(13), wall_palette::kName);
    onlineImage = std::make_shared<ui::ImageView>(ui::Rect{0, 12, 7, 10});
    onlineImage->setImage(gfx::Image::named("Online"));
    onlineImage->setHidden(true);
    timeLabel = makeLabel({57, 62 - 24, 230, 21}, gfx::Font::systemFont(12), wall_palette::kTime);
    timeLabel->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    messageLabel = std::make_shared<UIFastLabel>(ui::Rect{57, 27, 254, 0});
    attachView = std::make_shared<ChatAttachView>(ui::Rect{57, 31, 263, 0});
    likeImage = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 13, 12});
    if (gfx::Image like = wall_palette::named("WallLike"); !like.isNull()) {
        likeImage->setImage(like);
    } else {
        likeImage->setBackgroundColor(wall_palette::kCounter);
        likeImage->setCornerRadius(3);
    }
    likeLabel = makeLabel({0, 0, 0, 21}, gfx::Font::systemFont(12), wall_palette::kCounter);
    likeTouchView = std::make_shared<ui::View>(ui::Rect{0, 0, 0, 26});
    likeTouchView->setBackgroundColor(gfx::Color::clear());
    likeTouchView->setUserInteractionEnabled(true);

    auto content = contentView();
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             background, avatar1Image, nameLabel, onlineImage, timeLabel, messageLabel, attachView, likeImage,
             likeLabel, likeTouchView})
        content->addSubview(v);
}

void CommentsViewCell::awakeFromNib() {
    messageLabel->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(self<CommentsViewCell>()));
}

void CommentsViewCell::setName(const std::string& name) {
    nameLabel->setText(name);
    const double width = measuredWidth(name, nameLabel->font(), 186);
    onlineImage->setFrame({nameLabel->frame().x() + width + 3, 12, 7, 10});
}

std::string CommentsViewCell::timeLine(const TamorComment& comment, double now) {
    const std::string time = RelativeTime::textForTime(comment.date.toDouble(), now, RelativeTime::Variant::Full);
    const std::int64_t replyTo = comment.reply_to_uid.toInt64();
    if (comment.reply_to_uid.empty() || replyTo <= 0) return time;
    auto user = APIStorage::sharedStorage()->getUser(replyTo);
    if (!user) return time;
    const bool dative = core::Strings::preferredLanguage() == "ru" && !user->first_name_dat.emptyText();
    const std::string name = dative ? user->first_name_dat.toString() : user->first_name.toString();
    return time + " " + replaceFirst(core::Strings::localized("ReplyTo"), name);
}

void CommentsViewCell::setComment(const std::shared_ptr<TamorComment>& comment) {
    currentComment_ = comment;
    if (!comment) return;
    messageLabel->setAttrString(comment->attrStr);
    const bool hasAttachments = comment->attachments && !comment->attachments->empty();
    attachView->setHidden(!hasAttachments);
    attachView->setAttachments(hasAttachments ? comment->attachments : TamorList<TamorAttachment>{});
    attachView->buildAttachments();
    timeLabel->setText(timeLine(*comment, core::Clock::now()));

    const std::int64_t likes = comment->likes ? comment->likes->count.toInt64() : 0;
    if (likes != 0) {
        likeLabel->setText(std::to_string(likes));
        placeLikeCounter();
        likeImage->setHidden(false);
        likeLabel->setHidden(false);
    } else {
        likeImage->setHidden(true);
        likeLabel->setHidden(true);
    }
    setNeedsLayout();
}

double CommentsViewCell::placeLikeCounter() {
    const double w = measuredWidth(likeLabel->text(), likeLabel->font(), 200);
    const double width = frame().width(), height = frame().height();
    likeImage->setFrame({width - w - 27, height - 19, 13, 12});
    likeLabel->setFrame({width - w - 10, height - 24, w, 21});
    return w;
}

void CommentsViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double c = WallViewCell::contentWidth();
    const ui::Rect content = contentView()->frame();
    contentView()->setFrame({content.x(), content.y(), c, content.height()});
    const bool landscape = core::isLandscape(ui::Application::sharedApplication().statusBarOrientation());
    const double w = frame().width();
    double h = 0, attachHeight = 0;
    if (currentComment_) {
        h = landscape ? currentComment_->sizeText.landscapeSize.height : currentComment_->sizeText.portraitSize.height;
        attachHeight = currentComment_->attachHeight;
    }
    messageLabel->setFrame({57, 27, w - 66, h});
    attachView->setFrame({57, h + 31, w - 57, attachHeight});
    messageLabel->setDrawOrientation(landscape ? 3 : 1);

    ui::Rect name = nameLabel->frame();
    name.size.width = measuredWidth(nameLabel->text(), nameLabel->font(), c - 73);
    nameLabel->setFrame(name);
    onlineImage->setFrame({name.x() + name.width() + 3, 12, 7, 10});

    ui::Rect time = timeLabel->frame();
    time.origin.y = frame().height() - 24;
    timeLabel->setFrame(time);

    const double likeWidth = placeLikeCounter();
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{messageLabel, likeImage, likeLabel, attachView})
        v->removeAllAnimations();
    likeTouchView->setFrame({likeImage->frame().x(), likeLabel->frame().y() - 5, likeWidth + 17, 26});
}

void CommentsViewCell::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->processLink(link);
}

std::shared_ptr<ui::View> CommentsViewCell::hitTest(ui::Point p, const ui::Event* event) {
    if (!pointInside(p, event) || isHidden() || !isUserInteractionEnabled()) return nullptr;
    if (isEditing()) return ui::TableViewCell::hitTest(p, event);
    // Front-most first.
    const auto& subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        const auto& sub = *it;
        if (!sub->frame().contains(p)) continue;
        auto hit = sub->hitTest({p.x - sub->frame().x(), p.y - sub->frame().y()}, event);
        if (hit && hit->isUserInteractionEnabled()) return hit;
    }
    return self<ui::View>();
}

void CommentsViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    messageLabel->setHighlightedTable(highlighted);
}

void CommentsViewCell::setSelectedAnimated(bool selected, bool) {
    messageLabel->setHighlightedTable(selected);
    attachView->setHighlighted(selected);
}
