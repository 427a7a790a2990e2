#pragma once
// What the attachment views open that belongs to other subsystems: the photo viewer, the
// in-app browser, the map screen, and the media library's "add to my audio". How a screen is
// shown (pushed on the phone, presented or put in a pane on the tablet) is the
// implementation's. Installed by the shell at start; with none installed a tap does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/core/Seam.h"
#include "views/InstalledService.h"

class TamorPhoto;
namespace ui {
class View;
}

class AttachmentScreens : public InstalledService<AttachmentScreens> {
public:
    // The news-feed context of a photo list (all empty outside the news feed).
    struct FeedContext {
        TamorValue feed;        // the feed item's date
        TamorValue feed_type;   // its type
        TamorValue feed_user;   // its source id
        TamorValue feed_count;  // its number of photos
    };

    virtual ~AttachmentScreens() = default;

    virtual void showPhotos(const std::vector<std::shared_ptr<TamorPhoto>>& photos, int index,
                            const FeedContext& feed, const std::shared_ptr<ui::View>& fromView) = 0;
    virtual void showDocument(const std::string& url) = 0;
    virtual void showPlace(double latitude, double longitude, const std::shared_ptr<ui::View>& fromView) = 0;
    // Adds the track to the member's own list; done tells whether the service took it.
    virtual void addAudioWithAidAndOid(const TamorValue& aid, const TamorValue& ownerId,
                                       std::function<void(bool added)> done) = 0;
};

inline const core::Seam attachmentScreensSeam{"AttachmentScreens", [] { return AttachmentScreens::shared() != nullptr; }};
