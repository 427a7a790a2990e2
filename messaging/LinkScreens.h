#pragma once
// What the engine opens for a tapped link that other subsystems build: a member's or
// community's wall, the comments of a post or a video, the in-app browser, the news search,
// the audio player, and the loading overlay over the requests it sends. How a screen is shown
// (pushed on the phone, beside the tapped pane on the tablet) is the implementation's. The
// program installs it at start; with none installed nothing opens.
#include <memory>
#include <string>
#include <vector>

class TamorUser;
class TamorGroup;
class TamorPost;
class TamorVideo;
class TamorAudio;
namespace ui {
class View;
}

class LinkScreens {
public:
    virtual ~LinkScreens() = default;

    // fromView: the tapped view (may be empty). One of user and group is set.
    virtual void showWall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group,
                          const std::shared_ptr<ui::View>& fromView) = 0;
    virtual void showPostComments(const std::shared_ptr<TamorPost>& post, const std::shared_ptr<ui::View>& fromView) = 0;
    virtual void showVideoComments(const std::shared_ptr<TamorVideo>& video,
                                   const std::shared_ptr<ui::View>& fromView) = 0;
    virtual void showBrowser(const std::string& url, const std::shared_ptr<ui::View>& fromView) = 0;
    // A page's or note's HTML shown against baseUrl; empty html loads baseUrl itself.
    virtual void showBrowserHtml(const std::string& html, const std::string& baseUrl,
                                 const std::shared_ptr<ui::View>& fromView) = 0;
    // text: the hashtag with its "#"; an open news search only restarts its search.
    virtual void showNewsSearch(const std::string& text, const std::shared_ptr<ui::View>& fromView) = 0;
    virtual void playAudioList(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) = 0;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    // An alert with an empty title, the localised key as its message and "OK".
    virtual void showAlert(const std::string& key) = 0;

    static std::shared_ptr<LinkScreens> shared();
    static void setShared(std::shared_ptr<LinkScreens> screens);
};
