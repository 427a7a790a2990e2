#include "app/CommentsScreensInstall.h"

#include <memory>

#include "SDK/model/TamorPhoto.h"
#include "media/ImageViewer.h"
#include "news/InCellMoviePlayer.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/MoviePlayer.h"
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
