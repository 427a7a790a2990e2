#pragma once
// The process-wide pool of attachment views, so that cells scrolling by do not create views.
// Six kinds, ten of each made at first use; a view is lent to the GUID of the block that shows
// it and taken back, reset and off screen, when that GUID is freed. The pool never destroys a
// view: it only grows. Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "views/ImageViewMy.h"
#include "views/MediaView.h"
#include "views/MessageView.h"
#include "views/PageView.h"
#include "views/SongView.h"
#include "views/VideoViewMy.h"

class ChatAttachViewCache {
public:
    static constexpr int kPreCacheCount = 10;

    // One kind: the free views, oldest first, and the views lent to each owner GUID.
    template <class V>
    struct Kind {
        std::deque<std::shared_ptr<V>> free;
        std::map<std::string, std::vector<std::shared_ptr<V>>> lent;
    };

    // The pool of the process, made and filled on the first call.
    static ChatAttachViewCache& sharedCache();
    // An empty pool (tests); createPreCache fills it.
    ChatAttachViewCache() = default;
    ChatAttachViewCache(const ChatAttachViewCache&) = delete;
    ChatAttachViewCache& operator=(const ChatAttachViewCache&) = delete;

    void createPreCache();

    std::shared_ptr<ImageViewMy> getFreeImage(const std::string& guid);
    std::shared_ptr<MediaView> getFreeMediaView(const std::string& guid);
    std::shared_ptr<SongView> getFreeAudio(const std::string& guid);
    std::shared_ptr<PageView> getFreePage(const std::string& guid);
    std::shared_ptr<VideoViewMy> getFreeVideo(const std::string& guid);
    std::shared_ptr<MessageView> getFreeMessage(const std::string& guid);

    // Takes back every view lent to the GUID, of every kind; nothing for a GUID without loans.
    void freeCacheForGuid(const std::string& guid);

    const Kind<ImageViewMy>& images() const { return images_; }
    const Kind<MediaView>& mediaViews() const { return mediaViews_; }
    const Kind<SongView>& audios() const { return audios_; }
    const Kind<PageView>& pageViews() const { return pageViews_; }
    const Kind<VideoViewMy>& videoViews() const { return videoViews_; }
    const Kind<MessageView>& messageViews() const { return messageViews_; }

private:
    Kind<ImageViewMy> images_;
    Kind<MediaView> mediaViews_;
    Kind<SongView> audios_;
    Kind<PageView> pageViews_;
    Kind<VideoViewMy> videoViews_;
    Kind<MessageView> messageViews_;
};
