#include "news/FeedbackViewCell.h"

#include <cmath>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "messaging/LinkScreens.h"
#include "news/CommentsViewController.h"
#include "news/NewsRows.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/TextRendering.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/AttachmentScreens.h"
#include "views/RelativeTime.h"
#include "views/RowLabel.h"

namespace {

using news_rows::fillFormat;

constexpr const char* kPreviewFilter = "4_50_50_aspfill";
constexpr double kWidth = 320;

std::shared_ptr<ui::ImageView> makeImage(const ui::Rect& frame) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setUserInteractionEnabled(true);
    view->setHidden(true);
    return view;
}


bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool startsWith(const std::string& text, const char* part) { return text.rfind(part, 0) == 0; }

template <class T>
std::shared_ptr<T> parentAs(const TamorNotification& n) {
    if (auto p = std::get_if<std::shared_ptr<T>>(&n.parent)) return *p;
    return nullptr;
}

template <class T>
std::shared_ptr<T> feedbackAs(const TamorNotification& n) {
    if (auto p = std::get_if<std::shared_ptr<T>>(&n.feedback)) return *p;
    return nullptr;
}

// The first photo of a list of attachments, or for a post also a posted photo.
std::string firstPhoto(const TamorList<TamorAttachment>& attachments, bool postedToo) {
    if (!attachments) return {};
    for (const auto& a : *attachments) {
        if (!a) continue;
        if (a->photo) return a->photo->src.toString();
        if (postedToo && a->posted_photo) return a->posted_photo->src.toString();
    }
    return {};
}

// She for sex 1, He otherwise (also when the member is not cached).
const char* bySex(const std::shared_ptr<TamorUser>& user, const char* she, const char* he) {
    return user && user->sex.toInt() == 1 ? she : he;
}

std::int64_t authorOf(const TamorNotification& n) {
    if (auto post = feedbackAs<TamorPost>(n)) return post->from_id.toInt64();
    if (auto comment = feedbackAs<TamorComment>(n)) return comment->from_id.toInt64();
    return 0;
}

}  // namespace

std::shared_ptr<FeedbackViewCell> FeedbackViewCell::create() {
    auto cell = std::make_shared<FeedbackViewCell>();
    cell->loadContent();
    cell->awakeFromNib();
    return cell;
}

FeedbackViewCell::FeedbackViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

// The views' own places: the cell moves only the texts.
void FeedbackViewCell::loadContent() {
    setFrame({0, 0, kWidth, 68});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    avatarImage = makeImage({9, 9, 40, 40});
    avatar1Image = makeImage({9, 9, 40, 40});
    avatar2Image = makeImage({29, 9, 20, 20});
    avatar3Image = makeImage({9, 29, 20, 20});
    avatar4Image = makeImage({29, 29, 20, 20});
    typeImage = makeImage({33, 33, 18, 18});
    typeImage->setUserInteractionEnabled(false);
    whatImage = makeImage({kWidth - 59, 9, 50, 50});
    whatImage->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    nameLabel = row_label::makeLabel({57, 5, kWidth - 66, 21}, gfx::Font::boldSystemFont(14), gfx::Color::rgb255(43, 58, 82));
    whatText = std::make_shared<UIFastLabel>(ui::Rect{57, 26, kWidth - 66, 0});
    whatText->setBackgroundColor(gfx::Color::clear());
    whatText->setHidden(true);
    whatLabel = row_label::makeLabel({57, 43, kWidth - 66, 30}, gfx::Font::systemFont(13), gfx::Color::rgb255(128, 128, 128));
    whatButton = std::make_shared<ui::Button>();
    whatButton->setFrame({57, 48, 60, 21});
    whatButton->titleLabel().setFont(gfx::Font::systemFont(13));
    whatButton->setTitleColorForState(news_rows::kLinkTitle, ui::ControlStateNormal);
    whatButton->setHidden(true);
    commentText = row_label::makeLabel({57, 43, kWidth - 66, 21}, gfx::Font::systemFont(13), gfx::Color::rgb255(60, 60, 60));
    commentText->setHidden(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             avatarImage, avatar1Image, avatar2Image, avatar3Image, avatar4Image, typeImage, nameLabel, whatText,
             whatLabel, whatButton, whatImage, commentText})
        contentView()->addSubview(v);
}

void FeedbackViewCell::awakeFromNib() {
    std::weak_ptr<FeedbackViewCell> weak = std::static_pointer_cast<FeedbackViewCell>(shared_from_this());
    whatText->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(std::static_pointer_cast<FeedbackViewCell>(shared_from_this())));
    for (const auto& avatar : {avatar1Image, avatar2Image, avatar3Image, avatar4Image, avatarImage}) {
        avatar->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto self = weak.lock();
            auto view = g.view();
            if (self && view && g.state() == ui::GestureRecognizer::Recognized) self->avatarTap(*view);
        }));
    }
    whatImage->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == ui::GestureRecognizer::Recognized) self->whatButtonClicked();
    }));
    whatButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->whatButtonClicked();
        },
        ui::ControlEventTouchUpInside);
}

std::string FeedbackViewCell::timeText(double date, double now) {
    return RelativeTime::textForTime(date, now, RelativeTime::Variant::WithoutFuture);
}

void FeedbackViewCell::fillActors(const std::string&, const char* she, const char* he, const char* they,
                                  std::string& action) {
    std::vector<TamorValue> ids;
    if (auto list = std::get_if<std::vector<TamorValue>>(&currentNotification_->feedback)) ids = *list;
    auto storage = APIStorage::sharedStorage();
    std::shared_ptr<ui::ImageView> avatars[] = {avatar1Image, avatar2Image, avatar3Image, avatar4Image};
    if (ids.size() == 1) {
        avatar1Image->setHidden(false);
        auto user = storage->getUser(ids[0].toInt64());
        avatar1Image->setTag(ids[0].toInt64());
        if (user) {
            nameLabel->setText(news_rows::fullName(*user));
            news_rows::showImage(avatar1Image, user->photo_medium_rec.toString(), "4");
        }
        action = core::Strings::localized(bySex(user, she, he));
        return;
    }
    action = core::Strings::localized(they);
    const auto n = static_cast<std::int64_t>(ids.size());
    for (std::size_t i = 0; i < 4 && i < ids.size(); ++i) {
        avatars[i]->setHidden(false);
        avatars[i]->setTag(ids[i].toInt64());
        auto user = storage->getUser(ids[i].toInt64());
        if (!user) continue;
        news_rows::showImage(avatars[i], user->photo_medium_rec.toString(), "4");
        if (i == 0) {
            const std::string word = MainViewController::getCountStringForNumberNoFormatOneStringTwoStringThreeString(
                static_cast<int>(n - 1), "1 menfeed", "2 menfeed", "3 menfeed");
            const std::string more =
                fillFormat(core::Strings::localized("AndMore"), {std::to_string(n - 1), core::Strings::localized(word)});
            nameLabel->setText(user->first_name.toString() + " " + user->last_name.toString() + " " + more);
        }
    }
}

void FeedbackViewCell::fillAuthor(std::int64_t a, bool groupsToo) {
    avatarImage->setHidden(false);
    whatText->setHidden(false);
    whatText->setAttrString(currentNotification_->attrStr);
    auto storage = APIStorage::sharedStorage();
    if (a >= 1 || !groupsToo) {
        avatarImage->setTag(a);
        if (auto user = storage->getUser(a)) {
            nameLabel->setText(news_rows::fullName(*user));
            news_rows::showImage(avatarImage, user->photo_medium_rec.toString(), "4", "PhotoLoading");
        }
        return;
    }
    avatarImage->setTag(a);
    if (auto group = storage->getGroup(-a)) {
        nameLabel->setText(group->name.toString());
        news_rows::showImage(avatarImage, group->photo_medium.toString(), "4", "PhotoLoading");
    }
}

void FeedbackViewCell::setNotification(const std::shared_ptr<TamorNotification>& notification) {
    currentNotification_ = notification;
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             avatar1Image, avatar2Image, avatar3Image, avatar4Image, whatImage, typeImage, avatarImage, whatButton,
             whatText, commentText})
        v->setHidden(true);
    if (!notification) return;
    const TamorNotification& n = *notification;
    const std::string type = n.type.toString();
    std::string action;
    auto preview = [&](const std::string& url, const char* placeholder) {
        if (url.empty()) return;
        whatImage->setHidden(false);
        news_rows::showImage(whatImage, url, kPreviewFilter, placeholder);
    };
    auto objectButton = [&](const char* key) {
        whatButton->setHidden(false);
        if (key) whatButton->setTitleForState(core::Strings::localized(key), ui::ControlStateNormal);
    };

    if (n.type.emptyText() || contains(type, "like")) {
        typeImage->setHidden(false);
        typeImage->setImage(gfx::Image::named("Post_Like_New"));
        typeImage->setHighlightedImage(gfx::Image::named("Post_Like_Active"));
        fillActors(type, "LikeShe", "LikeHe", "LikeThey", action);
        if (type == "like_photo") {
            objectButton("LikePhoto");
            if (auto photo = parentAs<TamorPhoto>(n)) preview(photo->src.toString(), "AvatarLoading_4");
        } else if (type == "like_video") {
            objectButton("LikeVideo");
            if (auto video = parentAs<TamorVideo>(n)) preview(video->image.toString(), "AvatarLoading_4");
        } else if (type == "like_post") {
            objectButton("LikePost");
            if (auto post = parentAs<TamorPost>(n)) preview(firstPhoto(post->attachments, true), "ImageLoading");
        } else if (type == "like_comment") {
            objectButton("LikeComment");
            if (auto comment = parentAs<TamorComment>(n)) {
                commentText->setHidden(false);
                commentText->setText(comment->text.toString());
                preview(firstPhoto(comment->attachments, false), "ImageLoading");
            }
        } else {
            objectButton(nullptr);
        }
    } else if (type == "wall") {
        action = core::Strings::localized("OnYourWall");
        fillAuthor(authorOf(n), false);
        if (auto post = feedbackAs<TamorPost>(n)) preview(firstPhoto(post->attachments, true), "ImageLoading");
    } else if (startsWith(type, "comment") || type == "reply_comment" || type == "reply_topic") {
        const std::int64_t a = authorOf(n);
        fillAuthor(a, true);
        auto author = a >= 1 ? APIStorage::sharedStorage()->getUser(a) : nullptr;
        if (type == "reply_comment" || type == "reply_topic") {
            action = core::Strings::localized(bySex(author, "AnswerShe", "AnswerHe"));
            commentText->setHidden(false);
            if (auto comment = parentAs<TamorComment>(n)) commentText->setText(comment->text.toString());
            if (auto topic = parentAs<TamorTopic>(n)) commentText->setText(topic->title.toString());
        } else {
            action = core::Strings::localized(bySex(author, "CommentShe", "CommentHe"));
            if (type == "comment_photo") {
                objectButton("LikePhoto");
                if (auto photo = parentAs<TamorPhoto>(n)) preview(photo->src.toString(), "AvatarLoading_4");
            } else if (type == "comment_video") {
                objectButton("LikeVideo");
                if (auto video = parentAs<TamorVideo>(n)) preview(video->image.toString(), "AvatarLoading_4");
            } else if (type == "comment_post") {
                objectButton("LikePost");
                if (auto post = parentAs<TamorPost>(n)) preview(firstPhoto(post->attachments, true), "ImageLoading");
            } else {
                objectButton(nullptr);
            }
        }
    } else if (type == "follow") {
        typeImage->setHidden(false);
        typeImage->setImage(gfx::Image::named("Feedback_Followed"));
        typeImage->setHighlightedImage(gfx::Image::named("Feedback_Followed_i"));
        fillActors(type, "FollowShe", "FollowHe", "FollowThey", action);
    } else if (type == "friend_accepted") {
        typeImage->setHidden(false);
        typeImage->setImage(gfx::Image::named("Feedback_Added"));
        typeImage->setHighlightedImage(gfx::Image::named("Feedback_Added_i"));
        fillActors(type, "AcceptFriendShe", "AcceptFriendHe", "AcceptFriendThey", action);
    }

    // The time first, then what was done; an unknown type keeps the earlier action text.
    const std::string time = timeText(n.date.toDouble(), core::Clock::now());
    if (action.empty()) action = actionText_;
    actionText_ = action;
    whatLabel->setText(time + " " + action);
    if (!whatButton->isHidden()) {
        const double w1 = ui::text::lineWidth(whatLabel->text(), whatLabel->font());
        const double w2 = ui::text::lineWidth(whatButton->titleForState(ui::ControlStateNormal).value_or(""),
                                        whatButton->titleLabel().font());
        whatButton->setFrame({whatLabel->frame().x() + w1 + 3, whatLabel->frame().y(), w2, 21});
    }
    setNeedsLayout();
}

void FeedbackViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = news_rows::layoutWidth();
    const double H = bounds().height();
    const ui::Rect content = contentView()->frame();
    contentView()->setFrame({content.x(), content.y(), W, content.height()});
    const bool landscape = news_rows::isLandscapeNumber(news_rows::statusBarOrientationNumber());
    const auto& n = currentNotification_;
    const double textHeight =
        n ? (landscape ? n->sizeText.landscapeSize.height : n->sizeText.portraitSize.height) : 0;
    if (whatImage->isHidden()) {
        nameLabel->setFrame({57, 5, W - 66, 21});
        if (n && n->attrStr) whatText->setFrame({57, 26, W - 66, textHeight});
    } else {
        nameLabel->setFrame({57, 5, W - 124, 21});
        whatText->setFrame({57, 26, W - 124, n && n->attrStr ? textHeight : 32});
    }
    whatText->setDrawOrientation(news_rows::statusBarOrientationNumber());
    const ui::Rect button = whatButton->frame();
    if (commentText->isHidden()) {
        whatLabel->setFrame({57, H - 25, W - 66, 30});
        whatButton->setFrame({button.x(), whatLabel->frame().y() + 5, button.width(), button.height()});
    } else {
        whatLabel->setFrame({57, H - 41, W - 66, 21});
        whatButton->setFrame({button.x(), whatLabel->frame().y(), button.width(), button.height()});
        commentText->setFrame({57, H - 25, W - 66, 21});
    }
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{whatLabel, whatButton, commentText, nameLabel, whatText})
        v->removeAllAnimations();
}

void FeedbackViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    whatText->setHighlightedTable(highlighted);
    whatButton->setTitleColorForState(highlighted ? gfx::Color::white() : news_rows::kLinkHighlighted,
                                      ui::ControlStateHighlighted);
}

// The selected state stays with the labels: the row keeps its own look.
void FeedbackViewCell::setSelectedAnimated(bool selected, bool) {
    whatText->setHighlightedTable(selected);
    whatButton->setTitleColorForState(selected ? gfx::Color::white() : news_rows::kLinkHighlighted,
                                      ui::ControlStateHighlighted);
}

std::shared_ptr<ui::View> FeedbackViewCell::hitTest(ui::Point p, const ui::Event* event) {
    if (!bounds().contains(p)) return nullptr;
    if (isEditing()) return ui::TableViewCell::hitTest(p, event);
    for (const auto& sub : contentView()->subviews()) {
        if (sub->isHidden() || !sub->frame().contains(p)) continue;
        auto found = sub->hitTest({p.x - sub->frame().x(), p.y - sub->frame().y()}, event);
        if (found && found->isUserInteractionEnabled()) return found;
    }
    return std::static_pointer_cast<ui::View>(shared_from_this());
}

void FeedbackViewCell::whatButtonClicked() {
    if (!currentNotification_) return;
    const TamorNotification& n = *currentNotification_;
    const std::string type = n.type.toString();
    auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    if (type == "like_photo" || type == "comment_photo") {
        auto photo = parentAs<TamorPhoto>(n);
        if (auto screens = AttachmentScreens::shared(); screens && photo)
            screens->showPhotos({photo}, 0, {}, self);
        return;
    }
    std::shared_ptr<TamorPost> post;
    if (type == "like_post" || type == "comment_post") post = parentAs<TamorPost>(n);
    else if (type == "like_comment") {
        if (auto comment = parentAs<TamorComment>(n)) post = comment->post;
    } else if (type == "wall") {
        post = feedbackAs<TamorPost>(n);
    }
    if (post) {
        auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(post, nullptr, nullptr);
        if (!screen) screen = CommentsViewController::initWithPost(post);
        news_rows::openScreenFromView(screen, self);
        return;
    }
    if (type == "like_video" || type == "comment_video") {
        auto video = parentAs<TamorVideo>(n);
        if (!video) return;
        if (video->files.is_null() || video->files.empty()) {
            if (auto engine = AttachmentEngine::shared()) {
                engine->setShowFromView(self);
                engine->showVideoAccessKey(video->owner_id.toString() + "_" + video->vid.toString(), video->access_key);
            }
            return;
        }
        auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(nullptr, nullptr, video);
        if (!screen) screen = CommentsViewController::initWithVideo(video);
        news_rows::openScreenFromView(screen, self);
    }
}

void FeedbackViewCell::avatarTap(ui::View& avatar) {
    // Here an id of 0 counts as a member: the avatars of acting members carry member ids only.
    news_rows::openWall(avatar.tag(), std::static_pointer_cast<ui::View>(shared_from_this()), false);
}

void FeedbackViewCell::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    if (auto engine = AttachmentEngine::shared()) {
        engine->setShowFromView(std::static_pointer_cast<ui::View>(shared_from_this()));
        engine->processLink(link);
    }
}
