#include "news/CommentsWallViewCell.h"

#include <algorithm>

#include "news/CommentsCellSupport.h"
#include "views/AttachmentEngine.h"

namespace {

const gfx::Color kHeaderName = gfx::Color::rgb255(69, 95, 135);
const gfx::Color kHeaderNamePressed = gfx::Color::rgb255(63, 129, 191);

std::shared_ptr<ui::Button> makeHeaderButton() {
    auto b = std::make_shared<ui::Button>();
    b->titleLabel().setFont(gfx::Font::boldSystemFont(13));
    b->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    b->titleLabel().setLineBreakMode(ui::LineBreakMode::TailTruncation);
    b->setTitleColorForState(kHeaderName, ui::ControlStateNormal);
    b->setTitleColorForState(kHeaderNamePressed, ui::ControlStateHighlighted);
    return b;
}

// The sizes the post measured for the orientation the status bar stands in.
FastAttributedStringSize::Size sizeFor(const FastAttributedStringSize& s, bool landscape) {
    return landscape ? s.landscapeSize : s.portraitSize;
}

}  // namespace

std::shared_ptr<CommentsWallViewCell> CommentsWallViewCell::create() {
    auto cell = std::make_shared<CommentsWallViewCell>();
    cell->loadContent();
    return cell;
}

CommentsWallViewCell::CommentsWallViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void CommentsWallViewCell::loadContent() {
    using namespace commentcells;
    setFrame({0, 0, 320, 100});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    auto me = self<CommentsWallViewCell>();
    repostButton = makeHeaderButton();
    authorButton = makeHeaderButton();
    std::weak_ptr<CommentsWallViewCell> weak = me;
    for (const auto& b : {repostButton, authorButton})
        b->addTargetActionForControlEvents(
            [weak](ui::Control& sender, ui::ControlEvents) {
                if (auto cell = weak.lock()) cell->repostButtonClick(sender);
            },
            ui::ControlEventTouchUpInside);
    messageLabel = std::make_shared<UIFastLabel>();
    cpyMessageLabel = std::make_shared<UIFastLabel>();
    for (const auto& l : {messageLabel, cpyMessageLabel}) {
        l->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(me));
        l->setIgnoreGestures(true);
    }
    repostImage = makeImageView({9, 0, 14, 13}, "WallPost_repost");
    authorImage = makeImageView({9, 0, 13, 14}, "WallPost_signer");
    attachView = std::make_shared<ChatAttachView>();
    likeLabel = makeLabel({27, 0, 300, 21}, gfx::Font::systemFont(13), kHeaderName);
    likeImage = makeImageView({9, 0, 13, 12}, "WallPost_like_small");
    downLine = makeDownLine(320, 99);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             repostButton, messageLabel, cpyMessageLabel, authorButton, repostImage, attachView, authorImage, likeLabel,
             likeImage, downLine})
        contentView()->addSubview(v);
}

void CommentsWallViewCell::setPost(const std::shared_ptr<TamorPost>& post) {
    currentPost_ = post;
    if (!post) return;
    if (post->isRepost()) {
        cpyMessageLabel->setUserInteractionEnabled(true);
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{repostButton, repostImage, cpyMessageLabel})
            v->setHidden(false);
        const std::int64_t id = !post->cpy_commenter_id.empty() ? post->cpy_commenter_id.toInt64() : post->cpy_owner_id.toInt64();
        repostButton->setTitleForState(commentcells::ownerName(id), ui::ControlStateNormal);
        cpyMessageLabel->setAttrString(post->cpy_text.empty() ? nullptr : post->attrStrCopyView);
    } else {
        cpyMessageLabel->setUserInteractionEnabled(false);
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{repostButton, repostImage, cpyMessageLabel})
            v->setHidden(true);
    }
    const bool signer = !post->signer_id.empty();
    authorButton->setHidden(!signer);
    authorImage->setHidden(!signer);
    if (signer) authorButton->setTitleForState(commentcells::ownerName(post->signer_id.toInt64()), ui::ControlStateNormal);
    messageLabel->setAttrString(post->attrStrView);
    const bool attachments = post->attachments && !post->attachments->empty();
    attachView->setHidden(!attachments);
    attachView->setAttachments(attachments ? post->attachments : TamorList<TamorAttachment>());
    attachView->buildAttachments();
    const bool likes = commentcells::likeCount(post->likes) != 0;
    likeLabel->setHidden(!likes);
    likeImage->setHidden(!likes);
    if (likes) {
        likeLabel->setText(commentcells::likeText(post->likes));
        const double h = bounds().height();
        const double w = std::min(300.0, commentcells::textWidth(likeLabel->text(), likeLabel->font()));
        likeLabel->setFrame({27, h - 24, w, 21});
        likeImage->setFrame({9, h - 19, 13, 12});
    }
    setNeedsLayout();
}

void CommentsWallViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!currentPost_) return;
    const TamorPost& post = *currentPost_;
    const bool landscape = commentcells::statusBarLandscape();
    const int drawOrientation = landscape ? 3 : 1;
    const double W = bounds().width(), H = bounds().height();
    ui::Rect c = contentView()->frame();
    c.size.width = commentcells::rowWidth();
    contentView()->setFrame(c);

    double T = 10;
    if (post.isRepost()) {
        const auto s = sizeFor(post.sizeCopyTextView, landscape);
        cpyMessageLabel->setFrame({9, 10, s.width, s.height});
        cpyMessageLabel->setDrawOrientation(drawOrientation);
        const double P = s.height;
        repostImage->setFrame({9, P + 16, 14, 13});
        repostButton->setFrame({27, P + 15, W - 36, 15});
        T = P + 35;
    } else {
        cpyMessageLabel->setFrame({0, 0, 1, 1});
    }
    const double h = sizeFor(post.sizeTextView, landscape).height;
    messageLabel->setFrame({9, T, W - 18, h});
    const double gap = h != 0 || post.isRepost() ? 7 : 2;
    attachView->setFrame({9, T + h + gap, W - 9, post.attachHeight});
    double E = T + h + gap + post.attachHeight;
    if (pollView) {
        const double Z = post.attachments && post.attachments->size() == 1 ? 39 : 34;
        const double ph = pollView->frame().height();
        pollView->setFrame({9, E - Z - 2, landscape ? 462.0 : 302.0, ph});
        E = E - Z + ph + 8;
    }
    if (!post.signer_id.empty()) {
        authorImage->setFrame({9, E + 1, 13, 14});
        authorButton->setFrame({27, E, W - 36, 15});
    }
    messageLabel->setDrawOrientation(drawOrientation);
    attachView->buildAttachments();
    ui::Rect like = likeLabel->frame();
    like.origin.y = H - 29;
    likeLabel->setFrame(like);
    likeImage->setFrame({9, H - 24, 13, 12});
}

void CommentsWallViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    for (const auto& b : {repostButton, authorButton})
        b->setTitleColorForState(highlighted ? gfx::Color::white() : kHeaderNamePressed, ui::ControlStateHighlighted);
}

std::shared_ptr<ui::View> CommentsWallViewCell::hitTest(ui::Point p, const ui::Event* event) {
    if (!bounds().contains(p)) return nullptr;
    for (const auto& sub : subviews()) {
        if (!sub->frame().contains(p)) continue;
        auto hit = sub->hitTest(convertPointToView(p, sub.get()), event);
        if (hit && hit->isUserInteractionEnabled() && !sub->isHidden()) return hit;
    }
    return self<ui::View>();
}

void CommentsWallViewCell::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->processLink(link);
}

void CommentsWallViewCell::repostButtonClick(const ui::Control& sender) {
    if (!currentPost_) return;
    std::int64_t id = 0;
    if (&sender == repostButton.get())
        id = !currentPost_->cpy_commenter_id.empty() ? currentPost_->cpy_commenter_id.toInt64()
                                                     : currentPost_->cpy_owner_id.toInt64();
    else if (&sender == authorButton.get())
        id = currentPost_->signer_id.toInt64();
    if (id == 0) return;
    commentcells::openWall(id, self<ui::View>());
}
