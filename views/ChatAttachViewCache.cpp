#include "views/ChatAttachViewCache.h"

namespace {

std::shared_ptr<ImageViewMy> makeImage() { return std::make_shared<ImageViewMy>(ui::Rect{}); }
std::shared_ptr<MediaView> makeMediaView() { return MediaView::create(); }
std::shared_ptr<SongView> makeAudio() { return SongView::create({0, 0, 200, 48}); }
std::shared_ptr<PageView> makePage() { return PageView::create({0, 0, 200, 48}); }
std::shared_ptr<VideoViewMy> makeVideo() { return VideoViewMy::create({0, 0, 100, 80}); }
std::shared_ptr<MessageView> makeMessage() { return MessageView::create({0, 0, 200, 50}); }

template <class V, class Make>
std::shared_ptr<V> lend(ChatAttachViewCache::Kind<V>& kind, const std::string& guid, Make make) {
    auto& loans = kind.lent[guid];
    std::shared_ptr<V> view;
    if (!kind.free.empty()) {
        view = std::move(kind.free.front());
        kind.free.pop_front();
    } else {
        view = make();
    }
    loans.push_back(view);
    return view;
}

template <class V, class Reset>
void takeBack(ChatAttachViewCache::Kind<V>& kind, const std::string& guid, Reset reset) {
    auto it = kind.lent.find(guid);
    if (it == kind.lent.end()) return;
    for (auto& view : it->second) {
        reset(*view);
        kind.free.push_back(std::move(view));
    }
    kind.lent.erase(it);
}

}  // namespace

ChatAttachViewCache& ChatAttachViewCache::sharedCache() {
    static ChatAttachViewCache* cache = [] {
        auto* c = new ChatAttachViewCache();  // lives for the process, like the views it lends
        c->createPreCache();
        return c;
    }();
    return *cache;
}

void ChatAttachViewCache::createPreCache() {
    for (int i = 0; i < kPreCacheCount; ++i) {
        audios_.free.push_back(makeAudio());
        pageViews_.free.push_back(makePage());
        videoViews_.free.push_back(makeVideo());
        mediaViews_.free.push_back(makeMediaView());
        images_.free.push_back(makeImage());
        messageViews_.free.push_back(makeMessage());
    }
}

std::shared_ptr<ImageViewMy> ChatAttachViewCache::getFreeImage(const std::string& guid) {
    return lend(images_, guid, makeImage);
}
std::shared_ptr<MediaView> ChatAttachViewCache::getFreeMediaView(const std::string& guid) {
    return lend(mediaViews_, guid, makeMediaView);
}
std::shared_ptr<SongView> ChatAttachViewCache::getFreeAudio(const std::string& guid) {
    return lend(audios_, guid, makeAudio);
}
std::shared_ptr<PageView> ChatAttachViewCache::getFreePage(const std::string& guid) {
    return lend(pageViews_, guid, makePage);
}
std::shared_ptr<VideoViewMy> ChatAttachViewCache::getFreeVideo(const std::string& guid) {
    return lend(videoViews_, guid, makeVideo);
}
std::shared_ptr<MessageView> ChatAttachViewCache::getFreeMessage(const std::string& guid) {
    return lend(messageViews_, guid, makeMessage);
}

void ChatAttachViewCache::freeCacheForGuid(const std::string& guid) {
    // A view that comes back loses its picture at once, so none shows stale when lent again.
    takeBack(images_, guid, [](ImageViewMy& v) {
        if (v.placeholderView()) v.placeholderView()->removeFromSuperview();
        v.setImage({});
        v.removeFromSuperview();
    });
    takeBack(mediaViews_, guid, [](MediaView& v) {
        v.removeFromSuperview();
        v.image()->setImage({});
        v.image()->setHighlightedImage({});
    });
    takeBack(audios_, guid, [](SongView& v) { v.removeFromSuperview(); });
    takeBack(pageViews_, guid, [](PageView& v) {
        v.clean();
        v.removeFromSuperview();
    });
    takeBack(videoViews_, guid, [](VideoViewMy& v) {
        v.thumbImage()->setImage({});
        v.removeFromSuperview();
    });
    takeBack(messageViews_, guid, [](MessageView& v) { v.removeFromSuperview(); });
}
