#include "app/ProfileOnStart.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "audio/AudioPlayerController.h"
#include "audio/AudioPlayerViewController.h"
#include "audio/AudioView.h"
#include "media/DocsViewController.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/VideoView.h"
#include "news/CommentsViewController.h"
#include "news/CommentsViewControllerDelegate.h"
#include "shell/MainViewController.h"
#include "shell/PeopleScreens.h"
#include "shell/SettingsView.h"
#include "shell/ShellNeighbours.h"
#include "walls/WallViewController.h"

namespace app {
namespace {

// The counters whose screens are built (photos, audio, friends); the others open nothing.
ui::ViewControllerPtr counterScreen(const std::string& code, WallViewController& page) {
    const TamorValue owner(page.ownerId());
    const bool admin = page.ownerGroup() && page.ownerGroup()->is_admin.toBool();
    if (code == "p") {
        auto albums = PhotosAlbumsViewController::initWithUid(owner);
        if (page.ownerGroup()) albums->isAdmin = admin;
        return albums;
    }
    if ((code == "f" || code == "mut") && page.ownerUser()) {
        auto people = PeopleScreens::shared();
        if (!people) return nullptr;
        return people->friendsOfMember(page.ownerId(), page.friendsListName(), code == "mut");
    }
    if (code == "folu" && page.ownerUser()) {
        auto people = PeopleScreens::shared();
        return people ? people->followersScreen(page.ownerId()) : nullptr;
    }
    if (code == "a") {
        auto audio = AudioView::init();
        audio->isAdmin = admin;
        audio->setOwnerIdAndAlbumId(owner, TamorValue());
        return audio;
    }
    if (code == "v") {
        auto videos = VideoView::init();
        videos->isAdmin = admin;
        videos->setOwnerIdAndAlbumId(owner, nullptr);
        return videos;
    }
    if (code == "doc") {
        auto documents = DocsViewController::initWithOwnerId(owner);
        documents->isAdmin = admin;
        return documents;
    }
    return nullptr;
}

// Hands a comments screen's count changes to the wall page it was opened from.
class WallCommentsListener : public CommentsViewControllerDelegate {
public:
    explicit WallCommentsListener(std::weak_ptr<WallViewController> page) : page_(std::move(page)) {}
    void postLikeCountDidChanged(const std::shared_ptr<TamorPost>& post) override {
        if (auto page = page_.lock()) page->postCountsDidChange(post);
    }
    void postCommentCountDidChanged(const std::shared_ptr<TamorPost>& post) override {
        if (auto page = page_.lock()) page->postCountsDidChange(post);
    }

private:
    std::weak_ptr<WallViewController> page_;
};

ui::ViewControllerPtr postComments(const std::shared_ptr<TamorPost>& post, WallViewController& page) {
    auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(post, nullptr, nullptr);
    if (!screen) screen = CommentsViewController::initWithPost(post);
    // The page keeps its one listener; only this installer sets it.
    auto listener = std::static_pointer_cast<WallCommentsListener>(page.commentsListener);
    if (!listener) {
        listener = std::make_shared<WallCommentsListener>(std::static_pointer_cast<WallViewController>(page.shared_from_this()));
        page.commentsListener = listener;
    }
    if (auto comments = std::dynamic_pointer_cast<CommentsViewController>(screen)) comments->delegate = listener;
    return screen;
}

}  // namespace

void installProfile() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Wall, [] { return WallViewController::initForTabBar(); });
    WallViewController::Screens screens;
    screens.counter = counterScreen;
    screens.settings = [] { return SettingsView::init(); };
    screens.postComments = postComments;
    screens.playStatusAudio = [](const std::shared_ptr<TamorAudio>& track) -> ui::ViewControllerPtr {
        auto screen = AudioPlayerViewController::shared();
        screen->controller()->setAudioListAndSongNumber({track}, 0);
        return screen;
    };
    WallViewController::setScreens(std::move(screens));
}

}  // namespace app
