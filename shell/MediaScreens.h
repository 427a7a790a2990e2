#pragma once
// The media library's screens as the subsystems built before it reach them: the photo albums
// of a member or a group (the profile page), the photo picker of a composer (the chat's and the
// wall's attach menus) and the photo viewer on a set of photos (the comments screen, going back
// to the viewer it was opened from). Installed at start by the program; with none installed the
// callers get nothing and do nothing. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/ui/ViewController.h"

class TamorPhoto;
class TamorVideo;
class TamorDocument;

class MediaScreens {
public:
    using PhotoPicked = std::function<void(const std::shared_ptr<TamorPhoto>& photo)>;

    virtual ~MediaScreens() = default;

    // The albums list of ownerId (a member id, or a group id negated); isAdmin: the member
    // administers that group. The caller pushes it.
    virtual ui::ViewControllerPtr photoAlbumsScreen(const TamorValue& ownerId, bool isAdmin) = 0;
    // The member's albums as a picker: a photo tapped in one of their grids goes to picked, and
    // the screens opened on the way are taken off the stack down to composer. The caller pushes
    // it (or shows it in a popover on the tablet).
    virtual ui::ViewControllerPtr photoPickerScreen(PhotoPicked picked, const ui::ViewControllerPtr& composer) = 0;
    // Opens the viewer on photos at index: totalCount 0 when the set is just these photos, album
    // and uid as the set's (none for a fixed list), from the opener's screen.
    virtual void showPhotos(const std::vector<std::shared_ptr<TamorPhoto>>& photos, int index, int totalCount,
                            const TamorValue& album, const TamorValue& uid, const ui::ViewControllerPtr& opener) = 0;

    using VideoPicked = std::function<void(const std::shared_ptr<TamorVideo>& video)>;
    using DocumentPicked = std::function<void(const std::shared_ptr<TamorDocument>& document)>;
    // The videos of ownerId (profile: the videos the member appears in); isAdmin as above.
    virtual ui::ViewControllerPtr videosScreen(const TamorValue& ownerId, bool isAdmin, bool profile) = 0;
    // The member's videos, and their documents, as pickers returning to composer.
    virtual ui::ViewControllerPtr videoPickerScreen(VideoPicked picked, const ui::ViewControllerPtr& composer) = 0;
    virtual ui::ViewControllerPtr documentsScreen(const TamorValue& ownerId, bool isAdmin) = 0;
    virtual ui::ViewControllerPtr documentPickerScreen(DocumentPicked picked, const ui::ViewControllerPtr& composer) = 0;
    // Plays a movie (a file or a stream) in the full-screen player over opener.
    virtual void playMovie(const std::string& url, const ui::ViewControllerPtr& opener) = 0;

    static std::shared_ptr<MediaScreens> shared();
    static void setShared(std::shared_ptr<MediaScreens> screens);
};
