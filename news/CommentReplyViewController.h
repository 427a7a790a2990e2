#pragma once
// A modal form for answering one comment of a wall post, a photo or a video: a field pre-filled
// with the author's first name, Cancel and Send. Send cleans the text and adds the answer as a
// new comment through the object's data owner (a video's by a request of its own), then the
// form closes and tells its delegate. It does not wait for the service: the data owners
// announce the new comment to whichever screen listens.
#include <memory>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "shell/CContainerViewController.h"

class CommentReplyViewControllerDelegate {
public:
    virtual ~CommentReplyViewControllerDelegate() = default;
    virtual void replyControllerDidClosed() = 0;
};

class CommentReplyViewController : public CContainerViewController {
public:
    // Sending uses the post when given, else the photo, else the video.
    static std::shared_ptr<CommentReplyViewController> initWithParentCommentWithPostOrPhotoOrVideo(
        const std::shared_ptr<TamorComment>& comment, const std::shared_ptr<TamorPost>& post,
        const std::shared_ptr<TamorPhoto>& photo, const std::shared_ptr<TamorVideo>& video);

    std::shared_ptr<TamorComment> parentComment;
    std::shared_ptr<TamorPhoto> parentPhoto;
    std::shared_ptr<TamorPost> parentPost;
    std::shared_ptr<TamorVideo> parentVideo;
    std::shared_ptr<ui::Button> CancelButton;
    std::shared_ptr<ui::Button> SendButton;
    std::shared_ptr<ui::TextView> MessageField;
    std::weak_ptr<CommentReplyViewControllerDelegate> delegate;
    // The answer sent, for a delegate that shows it at once; empty after Cancel.
    std::shared_ptr<TamorComment> sentComment;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    void cancelButtonPressed();
    // Nothing for a blank text; the form stays open.
    void SendButtonPressed();

private:
    CommentReplyViewController() = default;
};
