#include "walls/CommentsViewCell.h"

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/RelativeTime.h"
#include "views/RowLabel.h"
#include "walls/WallPalette.h"

namespace {

std::string replaceFirst(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

}  // namespace

CommentsViewCell::CommentsViewCell() : WallAuthorCell(kReuseIdentifier) {}

std::shared_ptr<CommentsViewCell> CommentsViewCell::create() {
    auto cell = std::make_shared<CommentsViewCell>();
    cell->loadContent();
    cell->awakeFromNib();
    return cell;
}

void CommentsViewCell::loadContent() {
    loadAuthorViews(62, 13, 230, 24);
    messageLabel = std::make_shared<UIFastLabel>(ui::Rect{57, 27, 254, 0});
    attachView = std::make_shared<ChatAttachView>(ui::Rect{57, 31, 263, 0});
    likeImage = makeIcon({0, 0, 13, 12}, "WallLike");
    likeLabel = row_label::makeLabel({0, 0, 0, 21}, gfx::Font::systemFont(12), wall_palette::kCounter);
    likeTouchView = std::make_shared<ui::View>(ui::Rect{0, 0, 0, 26});
    likeTouchView->setBackgroundColor(gfx::Color::clear());
    likeTouchView->setUserInteractionEnabled(true);

    auto content = contentView();
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             messageLabel, attachView, likeImage, likeLabel, likeTouchView})
        content->addSubview(v);
}

void CommentsViewCell::awakeFromNib() {
    messageLabel->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(self<CommentsViewCell>()));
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
    layoutAuthorViews();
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
