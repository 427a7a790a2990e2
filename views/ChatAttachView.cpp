#include "views/ChatAttachView.h"

#include <algorithm>
#include <cstdio>

#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Strings.h"
#include "platform/core/Url.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "storage/APIStorage.h"
#include "views/AttachmentAudioPlayer.h"
#include "views/AttachmentEngine.h"
#include "views/AttachmentScreens.h"
#include "views/ChatAttachViewCache.h"
#include "views/TamorImageLoader.h"

namespace {

constexpr unsigned kFlexibleWidthAndBottom = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin;

// Empty until the program names the service: no public default, so that a place's
// coordinates never go to a host nobody here chose.
std::string& staticMapHostSetting() {
    static std::string host;
    return host;
}

std::shared_ptr<TamorImageLoader>& loaderSetting() {
    static std::shared_ptr<TamorImageLoader> loader;
    return loader;
}

std::string aspectFillFilter(double width, double height) {
    char filter[64];
    std::snprintf(filter, sizeof filter, "4_%d_%d_aspfill", static_cast<int>(width), static_cast<int>(height));
    return filter;
}

const core::DateFormatter& timeFormatter() {
    static const core::DateFormatter formatter =
        core::DateFormatter::withStyles(core::DateFormatter::Style::None, core::DateFormatter::Style::Short);
    return formatter;
}

std::shared_ptr<TamorPhoto> photoOf(const TamorAttachment& a) { return a.photo ? a.photo : a.posted_photo; }

}  // namespace

ChatAttachView::ChatAttachView(const ui::Rect& frame) : ui::Control(frame), guid_(TamorUtilities::generateGUID()) {
    setBackgroundColor(gfx::Color::clear());
    setTag(-1);
}

ChatAttachView::~ChatAttachView() {
    audios_.clear();
    ChatAttachViewCache::sharedCache().freeCacheForGuid(guid_);
}

void ChatAttachView::setStaticMapHost(std::string host) { staticMapHostSetting() = std::move(host); }
const std::string& ChatAttachView::staticMapHost() { return staticMapHostSetting(); }
void ChatAttachView::setImageLoader(std::shared_ptr<TamorImageLoader> loader) { loaderSetting() = std::move(loader); }

std::shared_ptr<TamorImageLoader> ChatAttachView::imageLoader() {
    return loaderSetting() ? loaderSetting() : TamorImageLoader::Instance();
}

std::string ChatAttachView::staticMapURL(const TamorGeo& geo) {
    if (staticMapHostSetting().empty()) return {};
    const std::string lat = geo.latitude.toString(), lon = geo.longitude.toString();
    std::string url = staticMapHostSetting() + "/maps/api/staticmap?center=" + lat + "," + lon +
                      "&zoom=15&size=100x50&maptype=roadmap&scale=2&markers=color:black|size:mid|" + lat + "," + lon +
                      "&sensor=false";
    return core::percentEscape(url, core::EscapeSet::url());
}

void ChatAttachView::addTapRecognizer(ui::View& view) {
    for (auto recognizers = view.gestureRecognizers(); auto& r : recognizers) view.removeGestureRecognizer(r.get());
    std::weak_ptr<ChatAttachView> weak = self<ChatAttachView>();
    view.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->tap(r);
    }));
}

void ChatAttachView::buildAttachments() {
    auto& pool = ChatAttachViewCache::sharedCache();
    audios_.clear();
    imageLoader()->cancelLoadingForImageView(self<ui::View>());
    pool.freeCacheForGuid(guid_);
    imageDictionary_.clear();
    dict_.clear();
    if (!attachments_ || attachments_->empty()) return;

    // The setting holds the inverse of "RetinaImages": false lets big photos load big sources.
    const bool retina = core::UserDefaults::standard()->boolForKey("retina");
    const double width = bounds().width();
    double photoBottom = 0, offset = 0;
    bool placed = false;
    const auto& list = *attachments_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        const TamorAttachment& a = *list[i];
        const auto& f = a.frame;
        if (auto photo = photoOf(a)) {
            auto imageView = pool.getFreeImage(guid_);
            addTapRecognizer(*imageView);
            addSubview(imageView);
            addSubview(imageView->placeholderView());
            imageView->setFrame({f.x, f.y, f.width, f.height});
            imageView->setTag(static_cast<int>(i));
            const bool big = !retina && (f.width > 100 || f.height > 100);
            loadPicture(imageView, (big ? photo->src_big : photo->src).toString(), aspectFillFilter(f.width, f.height));
            photoBottom = std::max(photoBottom, static_cast<double>(f.y) + f.height);
            continue;
        }
        if (!placed && photoBottom != 0) offset += photoBottom + kRowGap;
        placeRow(a, i, static_cast<int>(offset), width, offset);
        offset += f.height + kRowGap;
        placed = true;
    }
}

void ChatAttachView::placeRow(const TamorAttachment& a, std::size_t index, double y, double width, double& offset) {
    auto& pool = ChatAttachViewCache::sharedCache();
    const int tag = static_cast<int>(index);
    const double h = a.frame.height;
    if (a.audio) {
        auto row = pool.getFreeAudio(guid_);
        addSubview(row);
        row->setTag(tag);
        row->setFrame({0, y, width, h});
        audios_.push_back(row);
        row->setDelegate(self<ChatAttachView>());
        row->setOwnerAudio(a.audio);
    } else if (a.video) {
        auto video = pool.getFreeVideo(guid_);
        addSubview(video);
        video->setTag(tag);
        video->setFrame({0, y, 100, 80});
        video->setV(a.video);
        video->setDuration(a.video->duration);
        loadPicture(video->thumbImage(), a.video->image.toString(), aspectFillFilter(a.frame.width, a.frame.height));
    } else if (a.doc) {
        placeDocument(*a.doc, tag, y, width, h);
    } else if (a.graffiti) {
        auto imageView = pool.getFreeImage(guid_);
        addTapRecognizer(*imageView);
        addSubview(imageView);
        addSubview(imageView->placeholderView());
        imageView->setTag(tag);
        imageView->setFrame({0, y, a.frame.width, h});
        loadPicture(imageView, a.graffiti->src.toString(), aspectFillFilter(a.frame.width, a.frame.height));
    } else if (a.page || a.wall || a.note || a.poll || a.link) {
        if (a.poll && !a.page && !a.wall && !a.note && hidePolls) {
            // No row, and the rows after it sit 2 points lower than without the poll.
            offset -= h + 4;
            return;
        }
        placePage(a, tag, y, width, h);
    } else if (a.mess) {
        placeMessage(index, y, width, h);
    } else if (a.geo) {
        auto imageView = pool.getFreeImage(guid_);
        addTapRecognizer(*imageView);
        addSubview(imageView);
        addSubview(imageView->placeholderView());
        imageView->setTag(tag);
        imageView->setFrame({0, y, 100, 50});
        // Without a map service the place keeps its frame and tap, with no picture.
        if (std::string url = staticMapURL(*a.geo); !url.empty()) loadPicture(imageView, url, aspectFillFilter(100, 50));
    }
}

void ChatAttachView::placePage(const TamorAttachment& a, int tag, double y, double width, double h) {
    auto page = ChatAttachViewCache::sharedCache().getFreePage(guid_);
    addSubview(page);
    page->setTag(tag);
    page->setFrame({0, y, width - 9, h});
    page->setAutoresizingMask(kFlexibleWidthAndBottom);
    const ui::Rect belowLabel{0, 16, width - 19, h - 15};
    std::string label, title;
    ui::Rect buttonFrame = belowLabel;
    bool interactive = true, showLabel = true;
    double size = 12;
    if (a.page) {
        page->pid = a.page->pid;
        page->gid = a.page->gid;
        page->title = a.page->title;
        label = core::Strings::localized("page");
        title = a.page->title.toString();
    } else if (a.wall) {
        page->wallPost = a.wall;
        label = core::Strings::localized("wall");
        title = a.wall->text.emptyText() ? core::Strings::localized("Look") : a.wall->text.toString();
        buttonFrame = {0, 16, width - 19, h - 17};
        size = 14;
    } else if (a.note) {
        page->nid = a.note->nid;
        page->gid = a.note->owner_id;
        label = core::Strings::localized("Note");
        title = a.note->title.toString();
    } else if (a.poll) {
        label = core::Strings::localized("Poll");
        title = a.poll->question.toString();
        interactive = false;
    } else {
        page->url = a.link->url;
        if (!a.link->title.empty()) {
            label = a.link->title.toString();
        } else {
            showLabel = false;
            buttonFrame = {0, 0, width - 19, h};
        }
        title = a.link->url.toString();
        for (std::size_t at; (at = title.find("http://")) != std::string::npos;) title.erase(at, 7);
    }
    page->pageLabel()->setHidden(!showLabel);
    page->pageLabel()->setText(label);
    page->pageLabel()->setFont(gfx::Font::boldSystemFont(size));
    page->linkButton()->titleLabel().setFont(gfx::Font::systemFont(size));
    page->linkButton()->setTitleForState(title, ui::ControlStateNormal);
    page->linkButton()->setFrame(buttonFrame);
    page->linkButton()->setUserInteractionEnabled(interactive);
}

void ChatAttachView::placeDocument(const TamorDocument& doc, int tag, double y, double width, double h) {
    auto row = ChatAttachViewCache::sharedCache().getFreeMediaView(guid_);
    addTapRecognizer(*row);
    addSubview(row);
    row->setTag(tag);
    auto& picture = row->image();
    auto& label = row->label();
    if (!doc.thumb.emptyText()) {
        row->setAutoresizingMask(ui::AutoresizingFlexibleRightMargin | ui::AutoresizingFlexibleBottomMargin);
        row->setFrame({0, y, 130, 100});
        label->setTextColor(gfx::Color::white());
        label->setFrame({3, 84, 124, 16});
        label->setFont(gfx::Font::systemFont(12));
        row->imageLabel()->setHidden(false);
        row->imageLabel()->setFrame({0, 84, 130, 16});
        picture->setHighlightedImage({});
        picture->setFrame({0, 0, 130, 100});
        loadPicture(picture, doc.thumb.toString(), "4_130_100_aspfill");
    } else {
        picture->placeholderView()->setAlpha(0);
        picture->setFrame({0, 0, 16, 16});
        picture->setImage(gfx::Image::named("DocIcon"));
        picture->setHighlightedImage(gfx::Image::named("DocIcon_Pressed"));
        row->setAutoresizingMask(kFlexibleWidthAndBottom);
        label->setTextColor(MediaView::kNameColor);
        row->setFrame({0, y, width - 19, h});
        label->setFrame({20, 0, width - h - 35, 16});
        label->setFont(gfx::Font::boldSystemFont(14));
        row->imageLabel()->setHidden(true);
    }
    picture->setHidden(false);
    label->setNumberOfLines(1);
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->setText(doc.title.toString());
    label->setAutoresizingMask(kFlexibleWidthAndBottom);
}

void ChatAttachView::placeMessage(std::size_t index, double y, double width, double h) {
    const auto& list = *attachments_;
    const TamorMessage& message = *list[index]->mess;
    auto view = ChatAttachViewCache::sharedCache().getFreeMessage(guid_);
    view->setAutoresizingMask(kFlexibleWidthAndBottom);
    addSubview(view);
    view->setTag(static_cast<int>(index));

    // The side bar spans the deeper messages forwarded with this one.
    const double x = message.level * 5 - 5;
    double total = h;
    for (std::size_t j = index + 1; j < list.size(); ++j) {
        if (!list[j] || !list[j]->mess || list[j]->mess->level < message.level) break;
        total += list[j]->frame.height + kRowGap;
    }
    const double tw = message.sizeText.portraitSize.width, th = message.sizeText.portraitSize.height;
    view->textLabel()->setFrame({6, 34, tw, th});
    view->textLabel()->setAttrString(message.attrStr);
    view->setFrame({x, y, std::max(width - x, 140.0), total});

    auto& nested = view->attachView();
    nested->setFrame({6, th + 36, width - x - 6, h - th - 36});
    nested->setAttachments(message.attachments);
    nested->buildAttachments();

    auto& avatar = view->avatarImage();
    const std::int64_t uid = message.uid.toInt64();
    avatar->setTag(uid);
    auto loader = imageLoader();
    if (auto user = APIStorage::sharedStorage()->getUser(StorageId(uid))) {
        view->nameLabel()->setText(user->first_name.toString());
        const std::string url =
            (ui::Screen::mainScreen().scale() == 2 ? user->photo_medium_rec : user->photo_rec).toString();
        if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, avatar, "4", true); !image.isNull()) {
            avatar->setImage(image);
        } else {
            avatar->setImage(gfx::Image::named("AvatarLoading_4"));
            loader->loadImageAndImageViewAndFilterCancel(url, avatar, "4", true);
        }
    } else {
        view->nameLabel()->setText(core::Strings::localized("LoadingUser"));
        avatar->setImage(gfx::Image::named("AvatarLoading_4"));
        // A view lent again must not receive the avatar its previous sender was loading.
        loader->cancelLoadingForImageView(avatar);
    }
    view->timeLabel()->setText(timeFormatter().format(message.date.toDouble()));
}

void ChatAttachView::loadPicture(const std::shared_ptr<ImageViewMy>& imageView, const std::string& url,
                                 const std::string& filter) {
    const std::string key = url + "_" + filter;
    auto loader = imageLoader();
    gfx::Image image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, self<ui::View>(), filter, false);
    if (image.isNull()) {
        if (auto it = dict_.find(key); it != dict_.end()) image = it->second;
    }
    if (!image.isNull()) {
        imageView->placeholderView()->setAlpha(0);
        imageView->setImage(image);
        return;
    }
    imageDictionary_[key].push_back(imageView);
    imageView->placeholderView()->setAlpha(1);
    loader->loadImageAndImageViewAndFilterCancel(url, self<ui::View>(), filter, false);
}

void ChatAttachView::setImageForKey(const gfx::Image& image, const std::string& key) {
    if (image.isNull()) return;
    dict_[key] = image;
    auto it = imageDictionary_.find(key);
    if (it == imageDictionary_.end()) return;
    for (const auto& imageView : it->second) {
        imageView->setAlpha(0);
        ui::View::animateWithDurationAnimations(kFadeDuration, [&] {
            imageView->setAlpha(1);
            imageView->placeholderView()->setAlpha(0);
            imageView->setImage(image);
        });
    }
}

void ChatAttachView::setHighlighted(bool highlighted) {
    ui::Control::setHighlighted(highlighted);
    for (const auto& sub : subviews()) {
        if (auto* media = dynamic_cast<MediaView*>(sub.get()))
            media->setHighlightedTable(highlighted);
        else if (auto* song = dynamic_cast<SongView*>(sub.get()))
            song->setHighlightedTable(highlighted);
        else if (auto* page = dynamic_cast<PageView*>(sub.get()))
            page->setHighlightedTable(highlighted);
        else if (auto* message = dynamic_cast<MessageView*>(sub.get()))
            message->setHighlightedTable(highlighted);
    }
}

void ChatAttachView::layoutSubviews() {
    ui::Control::layoutSubviews();
    for (const auto& sub : subviews()) sub->layoutSubviews();
}

std::shared_ptr<ui::View> ChatAttachView::hitTest(ui::Point p, const ui::Event* event) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01) return nullptr;
    const auto& subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        const auto& sub = *it;
        if (!sub->frame().contains(p)) continue;
        auto answer = sub->hitTest(sub->convertPointFromView(p, this), event);
        if (dynamic_cast<ui::Label*>(answer.get())) return nullptr;
        if (answer && answer->isUserInteractionEnabled()) return answer;
    }
    return nullptr;
}

void ChatAttachView::tap(ui::GestureRecognizer& recognizer) {
    auto view = recognizer.view();
    if (!view || !attachments_) return;
    const auto index = static_cast<std::size_t>(static_cast<unsigned>(view->tag()));
    if (index >= attachments_->size() || !(*attachments_)[index]) return;
    attachTapped(*(*attachments_)[index]);
}

void ChatAttachView::attachTapped(const TamorAttachment& attachment) {
    auto screens = AttachmentScreens::shared();
    if (!screens) return;
    if (photoOf(attachment) || attachment.graffiti) {
        std::vector<std::shared_ptr<TamorPhoto>> photos;
        int index = 0;
        for (const auto& a : *attachments_) {
            if (!a) continue;
            if (a.get() == &attachment) index = static_cast<int>(photos.size());
            if (auto photo = photoOf(*a)) {
                photos.push_back(photo);
            } else if (a->graffiti) {
                auto photo = std::make_shared<TamorPhoto>();
                photo->src_big = a->graffiti->src_big;
                photos.push_back(photo);
            }
        }
        screens->showPhotos(photos, index, {feed, feed_type, feed_user, feed_count}, self<ui::View>());
    } else if (attachment.doc) {
        screens->showDocument(attachment.doc->url.toString());
    } else if (attachment.geo) {
        screens->showPlace(attachment.geo->latitude.toDouble(), attachment.geo->longitude.toDouble(), self<ui::View>());
    }
}

void ChatAttachView::needPlayAudio(const std::shared_ptr<TamorAudio>& audio) {
    if (!audio || !attachments_) return;
    if (!audio->url.emptyText()) {
        auto player = AttachmentAudioPlayer::shared();
        if (!player) return;
        std::vector<std::shared_ptr<TamorAudio>> list;
        int index = 0;
        for (const auto& a : *attachments_) {
            if (!a || !a->audio) continue;
            if (a->audio == audio) index = static_cast<int>(list.size());
            a->audio->from_attach = true;
            list.push_back(a->audio);
        }
        player->setAudioListAndSongNumber(list, index);
        return;
    }
    // Tracks without an address: the engine fetches them all and starts the player.
    std::string ids;
    std::map<std::string, std::shared_ptr<TamorAudio>> byAid;
    for (const auto& a : *attachments_) {
        if (!a || !a->audio) continue;
        if (!ids.empty()) ids += ",";
        ids += a->audio->owner_id.toString() + "_" + a->audio->aid.toString();
        byAid[a->audio->aid.toString()] = a->audio;
    }
    // What is playing goes on until the fetched list replaces it: the fetch may fail or be
    // superseded, and then the music would have stopped for nothing.
    if (auto engine = AttachmentEngine::shared())
        engine->showAudioWithOwnerAndPlayNumAndArray(ids, audio->owner_id, audio->aid.toInt64(), byAid);
}
