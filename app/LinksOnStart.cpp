#include "app/LinksOnStart.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "messaging/LinkScreens.h"
#include "messaging/MessagesController.h"
#include "news/CommentsViewController.h"
#include "news/NewsSearchViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/AlertView.h"
#include "shell/CContainerViewController.h"
#include "shell/MainViewController.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRoles.h"
#include "shell/iPadMainViewController.h"
#include "views/AttachmentAudioPlayer.h"
#include "views/AttachmentEngine.h"
#include "views/LoadingView.h"
#include "walls/WallViewController.h"

namespace app {
namespace {

// Stand-ins for the screens whose own issues have not landed: each plays its role, so the
// shell's lookups find and reuse it, and says what it would show.
class LinkedBrowserScreen : public CContainerViewController, public BrowserScreen {
public:
    explicit LinkedBrowserScreen(std::string address) : address_(std::move(address)) { setTitle(address_); }
    void loadView() override { setView(makePlaceholderView(address_)); }

private:
    std::string address_;
};

// On the tablet next to the tapped pane (after the last one without a tapped view); on the
// phone on top of the root's stack.
void open(const ui::ViewControllerPtr& screen, const std::shared_ptr<ui::View>& fromView) {
    if (core::Device::isTablet()) {
        if (fromView)
            iPadMainViewController::pushViewControllerBySearchingFromView(screen, fromView);
        else
            iPadMainViewController::pushViewControllerFromLastController(screen);
        return;
    }
    if (auto root = MainViewController::Instance()) root->pushViewControllerAnimated(screen, true);
}

class InstalledLinkScreens : public LinkScreens {
public:
    void showWall(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group,
                  const std::shared_ptr<ui::View>& fromView) override {
        if (!user && !group) return;
        // On the phone a page already on top only goes back to its start.
        if (!core::Device::isTablet())
            if (auto root = MainViewController::Instance(); root && !root->viewControllers().empty())
                if (auto wall = std::dynamic_pointer_cast<WallViewController>(root->viewControllers().back()))
                    if ((user && wall->ownerUser() == user) || (group && wall->ownerGroup() == group)) {
                        wall->scrollWallToTop();
                        return;
                    }
        auto screen = MainViewController::getWallViewControllerForUserOrGroup(user, group);
        if (!screen) {
            auto page = WallViewController::init();
            if (user)
                page->setUser(user);
            else
                page->setGroup(group);
            screen = page;
        }
        open(screen, fromView);
    }
    void showPostComments(const std::shared_ptr<TamorPost>& post, const std::shared_ptr<ui::View>& fromView) override {
        auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(post, nullptr, nullptr);
        if (!screen) screen = CommentsViewController::initWithPost(post);
        open(screen, fromView);
    }
    void showVideoComments(const std::shared_ptr<TamorVideo>& video, const std::shared_ptr<ui::View>& fromView) override {
        auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(nullptr, nullptr, video);
        if (!screen) screen = CommentsViewController::initWithVideo(video);
        open(screen, fromView);
    }
    void showBrowser(const std::string& url, const std::shared_ptr<ui::View>&) override {
        presentBrowser(std::make_shared<LinkedBrowserScreen>(url));
    }
    void showBrowserHtml(const std::string& html, const std::string& baseUrl, const std::shared_ptr<ui::View>&) override {
        core::logInfo("links: a page of " + std::to_string(html.size()) + " bytes for the browser");
        presentBrowser(std::make_shared<LinkedBrowserScreen>(baseUrl));
    }
    void showNewsSearch(const std::string& text, const std::shared_ptr<ui::View>& fromView) override {
        bool taken = false;
        if (auto open = MainViewController::getNewsSearchViewController(taken)) {
            if (auto search = std::dynamic_pointer_cast<NewsSearchViewController>(open)) search->setString(text);
            if (taken) app::open(open, fromView);
            return;
        }
        app::open(NewsSearchViewController::initWithString(text), fromView);
    }
    void playAudioList(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) override {
        if (auto player = AttachmentAudioPlayer::shared()) player->setAudioListAndSongNumber(list, index);
    }
    void showLoading() override { LoadingView::sharedLoadingView()->show(); }
    void hideLoading() override { LoadingView::sharedLoadingView()->hide(); }
    void showAlert(const std::string& key) override {
        auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(key), std::weak_ptr<ui::AlertViewDelegate>(),
                                                     core::Strings::localized("OK"), std::vector<std::string>{});
        alert->show();
    }

private:
    // The browser: presented by the tablet root, pushed on the phone.
    static void presentBrowser(const ui::ViewControllerPtr& screen) {
        if (core::Device::isTablet()) {
            if (auto root = iPadMainViewController::Instance()) root->presentModalViewControllerAnimated(screen, true);
            return;
        }
        open(screen, nullptr);
    }
};

// The attachment views' engine: the messaging engine's link and content openers.
class EngineAttachments : public AttachmentEngine {
public:
    void setShowFromView(const std::shared_ptr<ui::View>& view) override { engine()->setShowFromView(view); }
    void processLink(const FastAttributedStringCustomLink& link) override { engine()->processLink(link); }
    void showVideoAccessKey(const std::string& videoId, const TamorValue& accessKey) override {
        engine()->showVideoAccessKey(videoId, accessKey);
    }
    void showUser(std::int64_t uid) override { engine()->showUser(uid); }
    void showWallPostWithPidWithOwnerOrPostObject(const TamorValue&, const TamorValue&,
                                                  const std::shared_ptr<TamorPost>& post) override {
        engine()->showWallPostWithPidWithOwnerOrPostObject(post);
    }
    void showNoteWithOwner(const TamorValue& nid, const TamorValue& owner) override { engine()->showNoteWithOwner(nid, owner); }
    void showPageWithGidAndTitle(const TamorValue& pid, const TamorValue& gid, const TamorValue& title) override {
        engine()->showPageWithGidAndTitle(pid, gid, title);
    }
    void showAudioWithOwnerAndPlayNumAndArray(const std::string& ids, const TamorValue&, std::int64_t playNum,
                                              const std::map<std::string, std::shared_ptr<TamorAudio>>& byAid) override {
        engine()->showAudioWithOwnerAndPlayNumAndArray(ids, playNum, byAid);
    }

private:
    static std::shared_ptr<MessagesController> engine() { return MessagesController::sharedController(); }
};

}  // namespace

void installLinks() {
    LinkScreens::setShared(std::make_shared<InstalledLinkScreens>());
    AttachmentEngine::setShared(std::make_shared<EngineAttachments>());
    core::SystemOpener::setLauncher(core::SystemOpener::spawnDetached);
}

}  // namespace app
