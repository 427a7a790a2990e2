#include "news/CommentsThreadCell.h"

#include <algorithm>

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentsCellSupport.h"
#include "platform/core/Strings.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/RelativeTime.h"

namespace {

const gfx::Color kNameColor = gfx::Color::rgb255(43, 88, 122);
const gfx::Color kGrayText = gfx::Color::rgb255(140, 140, 140);
constexpr double kTextLeft = 57;

// "to Anna" for a member answered, "to Cats" for a group; empty when not cached.
std::string replyText(const TamorValue& uid) {
    if (uid.empty() || uid.toInt64() == 0) return {};
    const std::int64_t id = uid.toInt64();
    auto storage = APIStorage::sharedStorage();
    std::string name;
    if (id < 1) {
        if (auto g = storage->getGroup(-id)) name = g->name.toString();
    } else if (auto u = storage->getUser(id)) {
        name = u->first_name_dat.emptyText() ? u->first_name.toString() : u->first_name_dat.toString();
    }
    return name.empty() ? std::string() : core::Strings::localized("CommentReplyTo") + " " + name;
}

}  // namespace

std::shared_ptr<CommentsThreadCell> CommentsThreadCell::create() {
    auto cell = std::make_shared<CommentsThreadCell>();
    cell->loadContent();
    return cell;
}

CommentsThreadCell::CommentsThreadCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void CommentsThreadCell::loadContent() {
    using namespace commentcells;
    setFrame({0, 0, 320, 62});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    avatar1Image = makeImageView({9, 9, 40, 40}, "AvatarLoading_4");
    avatar1Image->setUserInteractionEnabled(true);
    nameLabel = makeLabel({kTextLeft, 6, 200, 18}, gfx::Font::boldSystemFont(13), kNameColor);
    onlineImage = makeImageView({0, 11, 7, 10});
    onlineImage->setHidden(true);
    messageLabel = std::make_shared<UIFastLabel>();
    messageLabel->setDelegate(self<UIFastLabelDelegate>());
    attachView = std::make_shared<ChatAttachView>();
    timeLabel = makeLabel({kTextLeft, 0, 120, 18}, gfx::Font::systemFont(12), kGrayText);
    replyLabel = makeLabel({kTextLeft, 0, 150, 18}, gfx::Font::systemFont(12), kGrayText);
    likeTouchView = std::make_shared<ui::View>(ui::Rect{260, 0, 60, 24});
    likeTouchView->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleTopMargin);
    likeImage = makeImageView({6, 6, 13, 12}, "WallPost_like_small");
    likeLabel = makeLabel({23, 3, 30, 18}, gfx::Font::systemFont(12), kGrayText);
    likeTouchView->addSubview(likeImage);
    likeTouchView->addSubview(likeLabel);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             avatar1Image, nameLabel, onlineImage, messageLabel, attachView, timeLabel, replyLabel, likeTouchView})
        contentView()->addSubview(v);
}

void CommentsThreadCell::setName(const std::string& name) {
    nameLabel->setText(name);
    const double w = std::min(200.0, commentcells::textWidth(name, nameLabel->font()));
    nameLabel->setFrame({kTextLeft, 6, w, 18});
    onlineImage->setFrame({kTextLeft + w + 3, 11, 7, 10});
}

void CommentsThreadCell::setOnline(bool online) { onlineImage->setHidden(!online); }

void CommentsThreadCell::setComment(const std::shared_ptr<TamorComment>& comment) {
    comment_ = comment;
    if (!comment) return;
    messageLabel->setAttrString(comment->attrStr);
    const bool attachments = comment->attachments && !comment->attachments->empty();
    attachView->setHidden(!attachments);
    attachView->setAttachments(attachments ? comment->attachments : TamorList<TamorAttachment>());
    timeLabel->setText(RelativeTime::textForTime(comment->date.toDouble()));
    replyLabel->setText(replyText(comment->reply_to_uid));
    const std::int64_t likes = commentcells::likeCount(comment->likes);
    likeLabel->setText(likes > 0 ? std::to_string(likes) : std::string());
    likeImage->setImage(gfx::Image::named(comment->likes && comment->likes->user_likes.toInt64() != 0
                                              ? "WallPost_dislike_small" : "WallPost_like_small"));
    likeTouchView->setHidden(likes == 0);
    setNeedsLayout();
}

void CommentsThreadCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!comment_) return;
    const bool landscape = commentcells::statusBarLandscape();
    const double W = commentcells::rowWidth();
    ui::Rect c = contentView()->frame();
    c.size.width = W;
    contentView()->setFrame(c);
    const auto s = landscape ? comment_->sizeText.landscapeSize : comment_->sizeText.portraitSize;
    messageLabel->setFrame({kTextLeft, 25, s.width, s.height});
    messageLabel->setDrawOrientation(landscape ? 3 : 1);
    attachView->setFrame({kTextLeft, 25 + s.height + (s.height > 0 ? 7 : 0), W - kTextLeft - 9, comment_->attachHeight});
    attachView->buildAttachments();
    const double H = bounds().height();
    timeLabel->setFrame({kTextLeft, H - 22, commentcells::textWidth(timeLabel->text(), timeLabel->font()) + 2, 18});
    const double rx = timeLabel->frame().maxX() + 6;
    replyLabel->setFrame({rx, H - 22, std::max(0.0, W - 70 - rx), 18});
    likeTouchView->setFrame({W - 64, H - 25, 60, 24});
}

void CommentsThreadCell::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->processLink(link);
}
