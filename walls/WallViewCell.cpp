#include "walls/WallViewCell.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TableView.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/RelativeTime.h"
#include "views/RowLabel.h"
#include "walls/WallPalette.h"

namespace {

constexpr double kMeasureWidth = 200;

// A name that reads as a link: its title starts at the button's left edge.
class LinkButton : public ui::Button {
public:
    void layoutSubviews() override {
        ui::Button::layoutSubviews();
        ui::Rect title = titleLabel().frame();
        title.origin.x = contentEdgeInsets().left;
        titleLabel().setFrame(title);
    }
};

std::shared_ptr<ui::Button> makeLinkButton(const ui::Rect& frame, double fontSize) {
    auto button = std::make_shared<LinkButton>();
    button->setFrame(frame);
    button->titleLabel().setFont(gfx::Font::boldSystemFont(fontSize));
    button->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    return button;
}

bool landscapeNow() { return core::isLandscape(ui::Application::sharedApplication().statusBarOrientation()); }

}  // namespace

WallViewCell::WallViewCell(std::string reuseIdentifier)
    : WallAuthorCell(std::move(reuseIdentifier)) {}

std::shared_ptr<WallViewCell> WallViewCell::create() { return createAs<WallViewCell>(); }

double WallViewCell::rowHeightForPost(const TamorPost& post, bool landscape) {
    const double full = landscape ? post.heightLandscape : post.heightPortrait;
    const auto& size = post.sizeText;
    const double cut = landscape ? size.landscapeSizeTruncated.height : size.portraitSizeTruncated.height;
    if (post.expanded || cut == 0) return full;
    const double text = landscape ? size.landscapeSize.height : size.portraitSize.height;
    return full - text + cut + kShowFullRoom;
}

void WallViewCell::loadContent() {
    // The time sits at the left of the bottom band; the counters follow it.
    loadAuthorViews(100, 14, 200, 25);

    messageLabel = std::make_shared<UIFastLabel>(ui::Rect{57, 26, 254, 0});
    cpyMessageLabel = std::make_shared<UIFastLabel>(ui::Rect{57, 26, 254, 0});
    showFullButton = makeLinkButton({57, 26, 120, 17}, 13);
    repostImage = makeIcon({57, 32, 14, 13}, "WallRepost");
    repostButton = makeLinkButton({75, 31, 236, 15}, 13);
    attachView = std::make_shared<ChatAttachView>(ui::Rect{57, 26, 263, 0});
    authorImage = makeIcon({57, 26, 13, 14}, "WallSigner");
    authorButton = makeLinkButton({75, 26, 236, 15}, 12);
    likeImage = makeIcon({0, 100 - 19, 13, 12}, "WallLike");
    likeLabel = row_label::makeLabel({0, 100 - 24, 0, 21}, gfx::Font::systemFont(12), wall_palette::kCounter);
    commentImage = makeIcon({0, 100 - 18, 13, 12}, "WallComment");
    commentLabel = row_label::makeLabel({0, 100 - 24, 0, 21}, gfx::Font::systemFont(12), wall_palette::kCounter);

    auto content = contentView();
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             cpyMessageLabel, repostImage, repostButton,
             messageLabel, showFullButton, attachView, authorImage, authorButton, likeImage, likeLabel, commentImage,
             commentLabel})
        content->addSubview(v);
}

void WallViewCell::awakeFromNib() {
    repostButton->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    repostButton->titleLabel().setLineBreakMode(ui::LineBreakMode::TailTruncation);
    auto me = std::static_pointer_cast<UIFastLabelDelegate>(self<WallViewCell>());
    messageLabel->setDelegate(me);
    cpyMessageLabel->setDelegate(me);
    showFullButton->setTitleForState(core::Strings::localized("ShowFull"), ui::ControlStateNormal);
    for (const auto& button : {repostButton, authorButton, showFullButton})
        button->setTitleColorForState(wall_palette::kLinkTitle, ui::ControlStateNormal);

    std::weak_ptr<WallViewCell> weak = self<WallViewCell>();
    for (const auto& button : {repostButton, authorButton})
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender, ui::ControlEvents) {
                if (auto cell = weak.lock()) cell->repostButtonClick(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
    showFullButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto cell = weak.lock()) cell->showFullButtonClick();
        },
        ui::ControlEventTouchUpInside);
}

std::string WallViewCell::titleForOwnerId(std::int64_t ownerId) {
    auto storage = APIStorage::sharedStorage();
    if (ownerId < 0) {
        auto group = storage->getGroup(-ownerId);
        return group ? group->name.toString() : std::string();
    }
    auto user = storage->getUser(ownerId);
    return user ? user->first_name.toString() + " " + user->last_name.toString() : std::string();
}

void WallViewCell::setPost(const std::shared_ptr<TamorPost>& post) {
    currentPost_ = post;
    if (!post) return;
    const TamorPost& p = *post;

    if (!p.cpy_owner_id.empty()) {
        repostButton->setHidden(false);
        repostImage->setHidden(false);
        cpyMessageLabel->setHidden(false);
        repostButton->setTitleForState(titleForOwnerId(ownerIdForButton(*repostButton)), ui::ControlStateNormal);
        cpyMessageLabel->setAttrString(p.cpy_text.empty() ? nullptr : p.attrStrCopy);
    } else {
        repostButton->setHidden(true);
        repostImage->setHidden(true);
        cpyMessageLabel->setHidden(true);
    }

    const bool signer = !p.signer_id.empty();
    authorButton->setHidden(!signer);
    authorImage->setHidden(!signer);
    if (signer) authorButton->setTitleForState(titleForOwnerId(p.signer_id.toInt64()), ui::ControlStateNormal);

    messageLabel->setAttrString(p.attrStr);

    const bool hasAttachments = p.attachments && !p.attachments->empty();
    attachView->setHidden(!hasAttachments);
    attachView->setAttachments(hasAttachments ? p.attachments : TamorList<TamorAttachment>{});
    attachView->buildAttachments();

    timeLabel->setText(RelativeTime::textForTime(p.date.toDouble(), RelativeTime::Variant::Full));

    const std::int64_t likes = p.likes ? p.likes->count.toInt64() : 0;
    const std::int64_t comments = p.comments ? p.comments->count.toInt64() : 0;
    const double h = frame().height();
    if (likes == 0 && comments == 0) {
        for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
                 likeImage, likeLabel, commentImage, commentLabel})
            v->setHidden(true);
        setNeedsLayout();
        return;
    }
    double x = timeLabel->frame().x() + measuredWidth(timeLabel->text(), timeLabel->font(), kMeasureWidth) + 16;
    if (likes != 0) {
        likeImage->setFrame({x, h - 19, 13, 12});
        likeLabel->setText(std::to_string(likes));
        const double w = measuredWidth(likeLabel->text(), likeLabel->font(), kMeasureWidth);
        likeLabel->setFrame({x + 17, h - 24, w, 21});
        likeImage->setHidden(false);
        likeLabel->setHidden(false);
        x += w + 31;
    } else {
        likeImage->setHidden(true);
        likeLabel->setHidden(true);
    }
    const bool canComment = p.comments && p.comments->can_post.toBool();
    if (comments != 0 && !hideComments && canComment) {
        commentImage->setFrame({x, h - 18, 13, 12});
        commentLabel->setText(std::to_string(comments));
        const double w = measuredWidth(commentLabel->text(), commentLabel->font(), kMeasureWidth);
        commentLabel->setFrame({x + 18, h - 24, w, 21});
        commentImage->setHidden(false);
        commentLabel->setHidden(false);
    } else {
        commentImage->setHidden(true);
        commentLabel->setHidden(true);
    }
    setNeedsLayout();
}

void WallViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const bool landscape = landscapeNow();
    layoutAuthorViews();
    const double w = frame().width(), h = frame().height();
    // The label's numbering: 3 and 4 are the landscape orientations.
    const int orientation = landscape ? 3 : 1;

    double y = 26;
    const TamorPost* p = currentPost_.get();
    const bool repost = p && !p->cpy_owner_id.empty();
    if (repost) {
        const auto& size = landscape ? p->sizeCopyText.landscapeSize : p->sizeCopyText.portraitSize;
        cpyMessageLabel->setFrame({57, 26, size.width, size.height});
        cpyMessageLabel->setDrawOrientation(orientation);
        repostImage->setFrame({57, size.height + 32, 14, 13});
        repostButton->setFrame({75, size.height + 31, w - 84, 15});
        y = size.height + 51;
    }

    double t = 0;
    bool showFull = false;
    if (p) {
        const auto& s = p->sizeText;
        t = landscape ? s.landscapeSize.height : s.portraitSize.height;
        const double cut = landscape ? s.landscapeSizeTruncated.height : s.portraitSizeTruncated.height;
        if (!p->expanded && cut != 0) {
            t = cut;
            showFull = true;
        }
    }
    showFullButton->setHidden(!showFull);
    if (showFull) showFullButton->setFrame({57, y + t + 2, showFullButton->frame().width(), 17});
    messageLabel->setFrame({57, y, w - 66, t});

    double y2 = y + t + (showFull ? kShowFullRoom : 0) + ((t != 0 || repost) ? 7 : 4);
    const double attachHeight = p ? p->attachHeight : 0;
    attachView->setFrame({57, y2, w - 57, attachHeight});
    if (p && !p->signer_id.empty()) {
        const double s = y2 + attachHeight + 2;
        authorImage->setFrame({57, s - 1, 13, 14});
        authorButton->setFrame({75, s - 2, w - 84, 15});
    }
    messageLabel->setDrawOrientation(orientation);

    auto atY = [](const std::shared_ptr<ui::View>& v, double newY) {
        ui::Rect f = v->frame();
        f.origin.y = newY;
        v->setFrame(f);
    };
    atY(likeImage, h - 20);
    atY(likeLabel, h - 25);
    atY(commentImage, h - 19);
    atY(commentLabel, h - 25);
    atY(timeLabel, h - 25);

    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             showFullButton, messageLabel, cpyMessageLabel, likeImage, likeLabel, commentImage, commentLabel,
             attachView, authorButton, authorImage})
        v->removeAllAnimations();
}

std::int64_t WallViewCell::ownerIdForButton(const ui::Button& sender) const {
    if (!currentPost_) return 0;
    if (&sender == authorButton.get()) return currentPost_->signer_id.toInt64();
    if (!currentPost_->cpy_commenter_id.empty()) return currentPost_->cpy_commenter_id.toInt64();
    return currentPost_->cpy_owner_id.toInt64();
}

void WallViewCell::repostButtonClick(const ui::Button& sender) {
    const std::int64_t ownerId = ownerIdForButton(sender);
    auto storage = APIStorage::sharedStorage();
    std::shared_ptr<TamorUser> user;
    std::shared_ptr<TamorGroup> group;
    if (ownerId <= 0)
        group = storage->getGroup(-ownerId);
    else
        user = storage->getUser(ownerId);
    if (!user && !group) return;
    // The page opener scrolls a page of that owner already on top back to its start.
    if (auto screens = LinkScreens::shared()) screens->showWall(user, group, self<ui::View>());
}

void WallViewCell::showFullButtonClick() {
    if (!currentPost_) return;
    currentPost_->setExpanded(true);
    showFullButton->setHidden(true);
    setNeedsLayout();
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(superview())) table->reloadData();
}

void WallViewCell::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->processLink(link);
}

std::shared_ptr<ui::View> WallViewCell::hitTest(ui::Point p, const ui::Event* event) {
    if (!pointInside(p, event) || isHidden() || !isUserInteractionEnabled()) return nullptr;
    if (isEditing()) return ui::TableViewCell::hitTest(p, event);
    // Back-most first, as the rows were always tried.
    for (const auto& sub : subviews()) {
        if (!sub->frame().contains(p)) continue;
        auto hit = sub->hitTest({p.x - sub->frame().x(), p.y - sub->frame().y()}, event);
        if (hit && hit->isUserInteractionEnabled()) return hit;
    }
    return self<ui::View>();
}

void WallViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    if (selectionStyle() == ui::TableViewCellSelectionStyle::None) return;
    if (highlighted) {
        for (const auto& button : {repostButton, authorButton, showFullButton})
            button->setTitleColorForState(gfx::Color::white(), ui::ControlStateHighlighted);
    } else {
        repostButton->setTitleColorForState(wall_palette::kLinkTitleHighlighted, ui::ControlStateHighlighted);
        authorButton->setTitleColorForState(wall_palette::kLinkTitleHighlighted, ui::ControlStateHighlighted);
        showFullButton->setTitleColorForState(wall_palette::kShowFullHighlighted, ui::ControlStateHighlighted);
    }
    messageLabel->setHighlightedTable(highlighted);
    cpyMessageLabel->setHighlightedTable(highlighted);
}

void WallViewCell::setSelectedAnimated(bool selected, bool) {
    if (selectionStyle() == ui::TableViewCellSelectionStyle::None) return;
    attachView->setHighlighted(selected);
    messageLabel->setHighlightedTable(selected);
    cpyMessageLabel->setHighlightedTable(selected);
}
