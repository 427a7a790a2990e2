#include "app/CommentsScreensInstall.h"

#include <memory>

#include "SDK/model/TamorPhoto.h"
#include "media/ImageViewer.h"
#include "news/CommentsViewController.h"
#include "news/InCellMoviePlayer.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/NavigationController.h"
#include "shell/PeopleScreens.h"
#include "shell/iPadMainViewController.h"
#include "news/CommentsOpeners.h"

namespace app {
namespace {

// The phone/tablet push pair: a pane after the opener on the tablet, a push on its navigation
// controller on the phone.
void push(const ui::ViewControllerPtr& screen, const std::shared_ptr<ui::ViewController>& from) {
    if (!screen) return;
    iPadMainViewController::pushViewControllerFromController(screen, from);
    if (auto nav = from ? from->navigationController() : nullptr) nav->pushViewControllerAnimated(screen, true);
}

class InstalledCommentsOpeners : public CommentsOpeners {
public:
    void showLikers(const TamorValue& itemId, const TamorValue& ownerId, const std::string& type,
                    const std::shared_ptr<ui::ViewController>& from) override {
        if (auto people = PeopleScreens::shared()) push(people->likersScreen(itemId.toInt64(), ownerId.toInt64(), type), from);
    }
    bool hasLikers() const override { return PeopleScreens::shared() != nullptr; }
    void showSendTo(const std::shared_ptr<TamorPost>& post, const std::shared_ptr<TamorVideo>& video,
                    const std::shared_ptr<ui::ViewController>& from) override {
        auto people = PeopleScreens::shared();
        if (!people) return;
        PeopleScreens::Forwarded item;
        item.post = post;
        item.video = video;
        push(people->forwardPicker(item), from);
    }
    void showPhotoViewer(const std::shared_ptr<TamorPhoto>& photo,
                         const std::shared_ptr<ui::ViewController>& from) override {
        if (!photo) return;
        // Back to the list the viewer showed when it opened the screen, on the same photo.
        auto comments = std::dynamic_pointer_cast<CommentsViewController>(from);
        const bool restore = comments && !comments->restorePhotosArray.empty() && comments->restorePhotoNum >= 0 &&
                             comments->restorePhotoNum < static_cast<int>(comments->restorePhotosArray.size());
        auto viewer = restore ? ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(
                                    comments->restorePhotosArray, comments->restorePhotoNum, comments->restoreCount,
                                    comments->restoreAlbumId, comments->restoreOwnerId)
                              : ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(
                                    {photo}, 0, 0, TamorValue(), TamorValue());
        if (comments) viewer->commentsController = comments;
        ImageViewer::present(viewer, from);
    }
};

// The platform's movie player in the video row: streamed, fitted, with embedded controls.
class RowMoviePlayer : public InCellMoviePlayer {
public:
    ~RowMoviePlayer() override { stopObserving(); }

    std::shared_ptr<ui::View> view() override { return player_ ? player_->view() : nullptr; }
    void playURL(const std::string& url) override {
        stopObserving();
        player_ = media::MoviePlayer::initWithContentURL(url);
        player_->prepareToPlay();
        player_->setMovieSourceType(media::MovieSourceType::Streaming);
        player_->setScalingMode(media::MovieScalingMode::AspectFit);
        player_->setControlStyle(media::MovieControlStyle::Embedded);
        player_->backgroundView()->setBackgroundColor(gfx::Color::black());
        player_->setRepeatMode(media::MovieRepeatMode::None);
        player_->setUseApplicationAudioSession(false);
        player_->setAllowsAirPlay(true);
        core::NotificationCenter::defaultCenter().addObserver(
            this, media::kMoviePlayerPlaybackDidFinishNotification, [this](const core::Notification& n) {
                if (!player_ || n.object.get() != static_cast<core::Object*>(player_.get())) return;
                const int reason =
                    n.userInfo.is_object() ? n.userInfo.value(media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey, 0) : 0;
                const bool error = reason == static_cast<int>(media::MovieFinishReason::PlaybackError);
                // The row hears of it on the main queue, after the player's own handling.
                core::DispatchQueue::main().async([finish = finish_, error] {
                    if (finish) finish(error);
                });
            });
        player_->play();
    }
    void stop() override {
        stopObserving();
        if (player_) player_->stop();
    }
    void setDidFinish(std::function<void(bool)> handler) override { finish_ = std::move(handler); }

private:
    void stopObserving() { core::NotificationCenter::defaultCenter().removeObserver(this); }

    std::shared_ptr<media::MoviePlayer> player_;
    std::function<void(bool)> finish_;
};

}  // namespace

void installCommentsScreens() {
    CommentsOpeners::setShared(std::make_shared<InstalledCommentsOpeners>());
    InCellMoviePlayer::setFactory([] { return std::make_shared<RowMoviePlayer>(); });
}

}  // namespace app
