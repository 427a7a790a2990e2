#pragma once
// The full-screen movie player: one movie, a local file or a network stream, on black with the
// status bar hidden. It closes itself when the movie ends, when the member leaves it (Done) or
// after showing a playback error, and then tells its delegate. A navigation controller whose
// own bar stays hidden. Main thread only.
#include <memory>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/NavigationController.h"

class MyMovieViewControllerDelegate {
public:
    virtual ~MyMovieViewControllerDelegate() = default;
    virtual void controllerWillClose() = 0;
};

class MyMovieViewController : public ui::NavigationController {
public:
    static std::shared_ptr<MyMovieViewController> init();
    ~MyMovieViewController() override;

    // Presents a player over opener and starts url there (a stream unless it is a file URL or
    // a path). The delegate is told when it closes. Answers the player screen.
    static std::shared_ptr<MyMovieViewController> presentMovie(const std::string& url,
                                                               const ui::ViewControllerPtr& opener,
                                                               std::weak_ptr<MyMovieViewControllerDelegate> delegate);

    void playMovieFile(const std::string& url);
    // An HTTP Live Streaming playlist (".m3u8" in any case) plays as a stream; anything else
    // lets the player find out.
    void playMovieStream(const std::string& url);
    static media::MovieSourceType sourceTypeForStream(const std::string& url);
    void createAndPlayMovieForURLSourceType(const std::string& url, media::MovieSourceType type);
    void createAndConfigurePlayerWithURLSourceType(const std::string& url, media::MovieSourceType type);
    void applyUserSettingsToMoviePlayer();
    void moviePlayBackDidFinish(const core::Notification& n);
    void closeController();
    void displayError(const std::string& description);
    void installMovieNotificationObservers();
    void removeMovieNotificationHandlers();
    void deletePlayerAndNotificationObservers();
    void removeMovieViewFromViewHierarchy();

    const std::shared_ptr<media::MoviePlayer>& moviePlayerController() const { return moviePlayerController_; }
    void setMoviePlayerController(std::shared_ptr<media::MoviePlayer> player) { moviePlayerController_ = std::move(player); }
    std::shared_ptr<MyMovieViewControllerDelegate> delegateMain() const { return delegateMain_.lock(); }
    void setDelegateMain(std::weak_ptr<MyMovieViewControllerDelegate> d) { delegateMain_ = std::move(d); }
    bool isOverlayShowing() const { return isOverlayShowing_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;

private:
    MyMovieViewController() = default;
    std::shared_ptr<media::MoviePlayer> moviePlayerController_;
    std::weak_ptr<MyMovieViewControllerDelegate> delegateMain_;
    bool isOverlayShowing_ = false;
    bool closing_ = false;
};
