#pragma once
// The screens the comments screen opens that other subsystems build: the list of members who
// like an object, the dialog picker a post or video is forwarded through, and the photo viewer.
// How each is shown (pushed on the phone, a pane on the tablet) is the implementation's. The
// program installs it at start; with none installed, or for a screen not built, nothing opens.
#include <cstdint>
#include <memory>
#include <string>

#include "SDK/model/TamorValue.h"
#include "platform/core/Seam.h"
#include "views/InstalledService.h"

class TamorPost;
class TamorPhoto;
class TamorVideo;
namespace ui {
class ViewController;
}

class CommentsOpeners : public InstalledService<CommentsOpeners> {
public:
    virtual ~CommentsOpeners() = default;
    // type: "post", "photo", "video" or "comment".
    virtual void showLikers(const TamorValue& itemId, const TamorValue& ownerId, const std::string& type,
                            const std::shared_ptr<ui::ViewController>& from) = 0;
    // Answers whether the likers list exists in this build.
    virtual bool hasLikers() const = 0;
    // One of post and video is set.
    virtual void showSendTo(const std::shared_ptr<TamorPost>& post, const std::shared_ptr<TamorVideo>& video,
                            const std::shared_ptr<ui::ViewController>& from) = 0;
    virtual void showPhotoViewer(const std::shared_ptr<TamorPhoto>& photo,
                                 const std::shared_ptr<ui::ViewController>& from) = 0;
};

inline const core::Seam commentsOpenersSeam{"CommentsOpeners", [] { return CommentsOpeners::shared() != nullptr; }};
inline const core::Seam commentsLikersSeam{"CommentsOpeners.Likers", [] {
    auto openers = CommentsOpeners::shared();
    return openers && openers->hasLikers();
}};
