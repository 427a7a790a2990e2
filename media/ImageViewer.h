#pragma once
// The photo viewer: photos full screen, one page each, paged sideways, with double-tap zoom, an
// overlay of bars that a single tap hides and shows, the member's like on the current photo,
// its comment count with a button that opens its comments, and an action sheet that saves the
// photo, forwards it or copies its link. At most three page views exist (left, centre, right).
// While the member pages towards the end of a set it holds only part of, further pages of 48
// come from the service. Every request is bound to the viewer's GUID and cancelled when it
// goes. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorValue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "shell/CContainerViewController.h"
#include "views/TamorImageLoaderTarget.h"
#include "views/UIHaloLabel.h"

class TamorRequest;

// One page: a zoomable scroll view over one photo.
class ImageView : public ui::ScrollView,
                  public ui::ScrollViewDelegate,
                  public ui::GestureRecognizerDelegate,
                  public TamorImageLoaderTarget {
public:
    static constexpr double kMaximumZoom = 2;

    static std::shared_ptr<ImageView> init(const ui::Rect& frame);

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::ActivityIndicator> Loading;
    std::shared_ptr<TamorPhoto> Attach;

    void setImage(const gfx::Image& image);
    // Fits the photo to the page, never larger than its own size, and zooms out to that.
    void setMaxMinZoomScalesForCurrentBounds();

    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return imageView; }
    // A page drags its photo only while zoomed in; a photo that fits leaves the drag to the
    // pager, which turns the page.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override;
    void setImageForKey(const gfx::Image& image, const std::string&) override {
        if (!image.isNull()) setImage(image);
    }

private:
    using ui::ScrollView::ScrollView;
};

class ImageViewer : public CContainerViewController,
                    public ui::ScrollViewDelegate,
                    public ui::ActionSheetDelegate,
                    public ui::GestureRecognizerDelegate {
public:
    static constexpr int kPageSize = 48;
    // The status strip at the top of the tablet's screen.
    static constexpr double kStatusStrip = 20;
    // Further photos are asked for once the member is this close to the end of those held.
    static constexpr int kPrefetchDistance = 10;

    // photos must not be empty and index must be one of its indexes. totalCount 0: the set is
    // just these photos. album: a positive album, 0 all the owner's photos, -100 or none the
    // photos the owner is tagged in; uid: the owner of the set (none for a fixed list).
    static std::shared_ptr<ImageViewer> initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(
        const std::vector<std::shared_ptr<TamorPhoto>>& photos, int index, int totalCount, const TamorValue& album,
        const TamorValue& uid);
    // Shows the viewer for the opener: pushed on its navigation stack on the phone (the phone
    // root's when it has none), presented modally on the tablet.
    static void present(const std::shared_ptr<ImageViewer>& viewer, const std::shared_ptr<ui::ViewController>& opener);

    // What the viewer opens that belongs to later subsystems, installed at start: the comments
    // screen of a photo, the picker that forwards a photo in a message, and the pasteboard.
    // The factory is handed the viewer too: the comments screen keeps where the viewer stood
    // (its list, index, count, album and owner) to reopen it on the same photo.
    using CommentsScreenFactory =
        std::function<ui::ViewControllerPtr(const std::shared_ptr<TamorPhoto>& photo, const ImageViewer& viewer)>;
    // Told when the viewer learns or changes a photo's likes, with the comments screen it opened.
    using CommentsLikesListener = std::function<void(const ui::ViewControllerPtr& comments)>;
    static void setCommentsLikesListener(CommentsLikesListener listener);
    using Forwarder = std::function<void(const std::shared_ptr<TamorPhoto>& photo, const ui::ViewControllerPtr& from)>;
    static void setCommentsScreenFactory(CommentsScreenFactory factory);
    static void setForwarder(Forwarder forwarder);
    // Puts a photo's address on the pasteboard.
    using LinkCopier = std::function<void(const std::string& url)>;
    static void setLinkCopier(LinkCopier copier);
    static bool hasCommentsScreenFactory();
    // The viewer is the top screen of the phone root's navigation: an incoming call is then
    // refused as busy, as over any modal screen.
    static bool isTopOfPhoneRoot();

    ~ImageViewer() override;

    std::string guid;
    std::vector<std::shared_ptr<TamorPhoto>> Photos;
    int currentIndex = 0;
    int oldIndex = 0;
    int totalCount = 0;
    TamorValue album_, uid_;
    TamorValue feed;
    TamorValue feed_type;
    std::shared_ptr<TamorPhoto> Attach;
    std::map<std::int64_t, std::shared_ptr<TamorPhoto>> getPhotosDict;
    std::shared_ptr<ui::ScrollView> PageScroll;
    std::shared_ptr<ImageView> LImage, CImage, RImage;
    bool pageChanged = false;
    bool ignore = false;
    bool isOverlayShowing = true;
    bool endReached = false;
    bool loading = false;
    int lastUpdateIndex = -1;
    std::shared_ptr<ui::View> toolBar;
    // Tablet: the band the status strip takes above the header.
    std::shared_ptr<ui::View> statusStrip;
    std::shared_ptr<UIHaloLabel> descriptionLabel;
    std::shared_ptr<ui::Button> barButton;   // comments
    std::shared_ptr<ui::Button> barButton2;  // like
    std::shared_ptr<ui::ActionSheet> actionSheet;
    std::weak_ptr<ui::ViewController> commentsController;
    std::weak_ptr<ui::View> showFromView;

    // The frame of page i in the pager.
    ui::Rect frameForPageAtIndex(int index) const;
    // Moves the three pages to show index a, reusing the ones that stay in the window.
    void BuildImages(int a);
    void UpdateImage(const std::shared_ptr<ImageView>& page);
    void SetAttach(const std::shared_ptr<TamorPhoto>& photo) { Attach = photo; }
    // Title, description, like and comment buttons, and further pages when near the end.
    void updateHeader();
    void layoutForOrientation();

    // --- Controls
    void show();  // single tap: overlay off or on
    void doubleTapAt(ui::Point inPager);
    void swipe();
    // One photo on or back, as the arrow keys turn it; false at either end.
    bool turnPage(int delta);
    void like();
    void showComments();
    // The comments screen this viewer opened hears of the photo's likes.
    void tellCommentsOfLikes();
    void exportPhoto();
    void close();

    // --- Notification handlers
    void isLikedDidFinishLoading(const core::Notification& n);
    void photosCommentsDidLoaded(const core::Notification& n);
    void photosDidFinishLoadingWithStatus(const core::Notification& n);
    void photosAllDidFinishLoadingWithStatus(const core::Notification& n);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation, double) override;
    unsigned supportedInterfaceOrientations() override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) override;
    // The pager takes sideways drags only: an upright one is the swipe that closes the viewer.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& g) override;

private:
    ImageViewer() = default;
    void mergePhotos(const std::shared_ptr<TamorRequest>& request);
    void setLikeTitle(const TamorPhoto& photo);
    std::shared_ptr<ImageView> makePage(int index);
    void dropPage(std::shared_ptr<ImageView>& page);
    bool tapsEnabled_ = true;
};
