#include "app/CommentsScreensInstall.h"

#include <memory>

#include "SDK/model/TamorPhoto.h"
#include "media/ImageViewer.h"
#include "news/CommentsOpeners.h"
#include "platform/core/Log.h"

namespace app {
namespace {

class InstalledCommentsOpeners : public CommentsOpeners {
public:
    // The likers list and the dialog picker belong to the people screens, not in this build:
    // their taps are logged and open nothing.
    void showLikers(const TamorValue& itemId, const TamorValue& ownerId, const std::string& type,
                    const std::shared_ptr<ui::ViewController>&) override {
        core::logInfo("comments: the likers of " + type + " " + ownerId.toString() + "_" + itemId.toString() +
                      " (the likers list is not built)");
    }
    bool hasLikers() const override { return false; }
    void showSendTo(const std::shared_ptr<TamorPost>&, const std::shared_ptr<TamorVideo>&,
                    const std::shared_ptr<ui::ViewController>&) override {
        core::logInfo("comments: forwarding (the dialog picker is not built)");
    }
    void showPhotoViewer(const std::shared_ptr<TamorPhoto>& photo,
                         const std::shared_ptr<ui::ViewController>& from) override {
        if (!photo) return;
        auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid({photo}, 0, 0, TamorValue(),
                                                                                               TamorValue());
        ImageViewer::present(viewer, from);
    }
};

}  // namespace

void installCommentsScreens() { CommentsOpeners::setShared(std::make_shared<InstalledCommentsOpeners>()); }

}  // namespace app
