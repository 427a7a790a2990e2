#include "media/ImageViewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/util/CountString.h"
#include "SDK/util/TamorUtilities.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "media/PhotoAnswers.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "views/TamorImageLoader.h"

namespace {

ImageViewer::CommentsScreenFactory& commentsFactory() {
    static ImageViewer::CommentsScreenFactory factory;
    return factory;
}

ImageViewer::Forwarder& forwarder() {
    static ImageViewer::Forwarder f;
    return f;
}

ImageViewer::LinkCopier& linkCopier() {
    static ImageViewer::LinkCopier copier;
    return copier;
}

// The screen's size in the current orientation.
ui::Size screenSize() {
    const bool tablet = core::Device::isTablet();
    const double s = tablet ? 1024 : core::Device::profile()->screenHeight;
    const double w = tablet ? 768 : 320;
    return core::isLandscape(core::Device::orientation()) ? ui::Size{s, w} : ui::Size{w, s};
}

std::string viewURL(const TamorPhoto& photo) {
    return TamorUtilities::srcForPhotoWithQuality(photo, core::UserDefaults::standard()->integerForKey("ViewQuality"));
}

}  // namespace

// --- One page

std::shared_ptr<ImageView> ImageView::init(const ui::Rect& frame) {
    std::shared_ptr<ImageView> page(new ImageView(frame));
    page->setBackgroundColor(gfx::Color::clear());
    page->imageView = std::make_shared<ui::ImageView>();
    page->imageView->setContentMode(ui::ContentMode::Center);
    page->addSubview(page->imageView);
    page->Loading = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
    page->Loading->setHidesWhenStopped(true);
    page->addSubview(page->Loading);
    page->setShowsHorizontalScrollIndicator(false);
    page->setShowsVerticalScrollIndicator(false);
    page->setDelegate(page);
    page->panGestureRecognizer()->setDelegate(page);
    page->setExclusiveTouch(true);
    page->setContentMode(ui::ContentMode::Center);
    return page;
}

bool ImageView::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
    return zoomScale() > minimumZoomScale() + 1e-6;
}

void ImageView::setImage(const gfx::Image& image) {
    if (!image.isNull()) Loading->stopAnimating();
    imageView->setImage(image);
    setMaxMinZoomScalesForCurrentBounds();
}

void ImageView::setMaxMinZoomScalesForCurrentBounds() {
    const gfx::Image& image = imageView->image();
    if (image.isNull()) return;
    setMaximumZoomScale(kMaximumZoom);
    const double w = image.size().width, h = image.size().height;
    double minimum = 1;
    if (w > 0) minimum = std::min(minimum, bounds().width() / w);
    if (h > 0) minimum = std::min(minimum, bounds().height() / h);
    setMinimumZoomScale(minimum);
    setZoomScale(minimum);
    // The photo is drawn centred and unscaled in a view of the screen's size: at the minimum
    // zoom it fits the page.
    const ui::Size screen = screenSize();
    imageView->setTransform(gfx::AffineTransform::identity());
    imageView->setFrame({0, 0, screen.width, screen.height});
    imageView->setTransform(gfx::AffineTransform::scaling(minimum, minimum));
    imageView->setCenter({bounds().width() / 2, bounds().height() / 2});
    setContentSize({bounds().width(), bounds().height()});
}

// --- The viewer

void ImageViewer::setCommentsScreenFactory(CommentsScreenFactory factory) { commentsFactory() = std::move(factory); }

namespace {
ImageViewer::CommentsLikesListener& likesListener() {
    static ImageViewer::CommentsLikesListener listener;
    return listener;
}
}  // namespace

void ImageViewer::setCommentsLikesListener(CommentsLikesListener listener) { likesListener() = std::move(listener); }

void ImageViewer::tellCommentsOfLikes() {
    if (!likesListener()) return;
    if (auto comments = commentsController.lock()) likesListener()(comments);
}
void ImageViewer::setForwarder(Forwarder f) { forwarder() = std::move(f); }
void ImageViewer::setLinkCopier(LinkCopier copier) { linkCopier() = std::move(copier); }
bool ImageViewer::hasCommentsScreenFactory() { return static_cast<bool>(commentsFactory()); }

bool ImageViewer::isTopOfPhoneRoot() {
    auto root = MainViewController::Instance();
    return root && std::dynamic_pointer_cast<ImageViewer>(root->topViewController()) != nullptr;
}

std::shared_ptr<ImageViewer> ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(
    const std::vector<std::shared_ptr<TamorPhoto>>& photos, int index, int totalCount, const TamorValue& album,
    const TamorValue& uid) {
    std::shared_ptr<ImageViewer> viewer(new ImageViewer());
    viewer->guid = TamorUtilities::generateGUID();
    viewer->Photos = photos;
    std::erase(viewer->Photos, nullptr);
    if (viewer->Photos.empty()) viewer->Photos.push_back(std::make_shared<TamorPhoto>());
    viewer->currentIndex = viewer->oldIndex = std::clamp(index, 0, static_cast<int>(viewer->Photos.size()) - 1);
    viewer->totalCount = totalCount;
    viewer->album_ = album;
    viewer->uid_ = uid;
    viewer->Attach = viewer->Photos[static_cast<size_t>(viewer->currentIndex)];
    if (!album.empty() || !uid.empty())
        for (const auto& p : viewer->Photos) viewer->getPhotosDict[p->pid.toInt64()] = p;
    if (core::Device::isTablet()) viewer->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    std::weak_ptr<ImageViewer> weak = std::static_pointer_cast<ImageViewer>(viewer->self());
    auto observe = [&](const char* name, void (ImageViewer::*handler)(const core::Notification&)) {
        core::NotificationCenter::defaultCenter().addObserver(viewer.get(), name,
                                                              [weak, handler](const core::Notification& n) {
                                                                  if (auto v = weak.lock()) ((*v).*handler)(n);
                                                              });
    };
    observe(kPhotoDidLoaded, &ImageViewer::isLikedDidFinishLoading);
    observe(kPhotosCommentsDidLoaded, &ImageViewer::photosCommentsDidLoaded);
    observe(kPhotosDidFinishLoadingWithStatus, &ImageViewer::photosDidFinishLoadingWithStatus);
    observe(kPhotosAllDidFinishLoadingWithStatus, &ImageViewer::photosAllDidFinishLoadingWithStatus);
    observe(kPhotosUserDidFinishLoadingWithStatus, &ImageViewer::photosAllDidFinishLoadingWithStatus);
    return viewer;
}

void ImageViewer::present(const std::shared_ptr<ImageViewer>& viewer, const std::shared_ptr<ui::ViewController>& opener) {
    if (core::Device::isTablet()) {
        // Over the tablet root, so that it covers the menu and every pane, not just the opener's.
        std::shared_ptr<ui::ViewController> presenter = iPadMainViewController::Instance();
        if (!presenter) presenter = opener;
        while (presenter && presenter->parentViewController()) presenter = presenter->parentViewController();
        if (presenter) presenter->presentViewControllerAnimatedCompletion(viewer, true);
        return;
    }
    std::shared_ptr<ui::NavigationController> navigation = opener ? opener->navigationController() : nullptr;
    if (!navigation) navigation = MainViewController::Instance();
    if (!navigation) return;
    if (opener)
        opener->navigationItem()->setBackBarButtonItem(std::make_shared<ui::BarButtonItem>(
            core::Strings::localized("BackNormal"), ui::BarButtonItemStyle::Bordered, nullptr));
    navigation->pushViewControllerAnimated(viewer, true);
}

ImageViewer::~ImageViewer() {
    ui::keyCommands::remove(this);
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    for (auto* page : {&LImage, &CImage, &RImage})
        if (*page) TamorImageLoader::Instance()->cancelLoadingForImageView(*page);
}

unsigned ImageViewer::supportedInterfaceOrientations() {
    return core::Device::isTablet() ? ui::InterfaceOrientationMaskAll : ui::InterfaceOrientationMaskAllButUpsideDown;
}

void ImageViewer::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    PageScroll = std::make_shared<ui::ScrollView>(ui::Rect{-10, 0, root->bounds().width() + 20, root->bounds().height()});
    PageScroll->setPagingEnabled(true);
    PageScroll->setBackgroundColor(gfx::Color::black());
    PageScroll->setShowsHorizontalScrollIndicator(false);
    PageScroll->setShowsVerticalScrollIndicator(false);
    PageScroll->setAlwaysBounceHorizontal(false);
    PageScroll->setScrollsToTop(false);
    PageScroll->setDelegate(std::static_pointer_cast<ImageViewer>(self()));
    PageScroll->panGestureRecognizer()->setDelegate(std::static_pointer_cast<ImageViewer>(self()));
    root->addSubview(PageScroll);
    pageChanged = ignore = false;
    isOverlayShowing = true;

    std::weak_ptr<ImageViewer> weak = std::static_pointer_cast<ImageViewer>(self());
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto v = weak.lock();
        if (v && v->tapsEnabled_) v->doubleTapAt(g.locationInView(v->PageScroll.get()));
    });
    doubleTap->numberOfTapsRequired = 2;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        auto v = weak.lock();
        if (v && v->tapsEnabled_) v->show();
    });
    tap->requireGestureRecognizerToFail(doubleTap);
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto v = weak.lock()) v->swipe();
    });
    swipe->direction = ui::SwipeGestureRecognizer::Up | ui::SwipeGestureRecognizer::Down;
    PageScroll->addGestureRecognizer(tap);
    PageScroll->addGestureRecognizer(doubleTap);
    PageScroll->addGestureRecognizer(swipe);

    const double W = root->bounds().width(), H = root->bounds().height();
    toolBar = std::make_shared<ui::View>(ui::Rect{0, H - 44, W, 44});
    toolBar->setBackgroundColor(gfx::Color::black(0.6));
    toolBar->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    auto makeButton = [&](const std::string& title, double x, std::function<void()> action) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
        button->setFrame({x, 7, 148, 30});
        button->setTitleForState(title, ui::ControlStateNormal);
        button->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        button->addTargetActionForControlEvents([action](ui::Control&, ui::ControlEvents) { action(); },
                                                ui::ControlEventTouchUpInside);
        toolBar->addSubview(button);
        return button;
    };
    const double space = (W - 2 * 148) / 3;
    barButton2 = makeButton(core::Strings::localized("like"), space, [weak] {
        if (auto v = weak.lock()) v->like();
    });
    barButton = makeButton(core::Strings::localized("comments"), 2 * space + 148, [weak] {
        if (auto v = weak.lock()) v->showComments();
    });
    root->addSubview(toolBar);

    descriptionLabel = std::make_shared<UIHaloLabel>(ui::Rect{0, H - 84, W, 40});
    descriptionLabel->setBackgroundColor(gfx::Color::clear());
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    descriptionLabel->setFont(gfx::Font("Helvetica", 13));
    descriptionLabel->setTextColor(gfx::Color::white());
    descriptionLabel->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(descriptionLabel);

    auto action = std::make_shared<ui::BarButtonItem>(core::Strings::localized("Action"), ui::BarButtonItemStyle::Bordered,
                                                      [weak](ui::BarButtonItem&) {
                                                          if (auto v = weak.lock()) v->exportPhoto();
                                                      });
    setRightBarButtonItemAnimated(action, false);
    if (core::Device::isTablet()) {
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(core::Strings::localized("Close"),
                                                                         ui::BarButtonItemStyle::Bordered,
                                                                         [weak](ui::BarButtonItem&) {
                                                                             if (auto v = weak.lock()) v->close();
                                                                         }),
                                     false);
        // The header was built before the pager, which would cover it.
        if (headerBar()) root->bringSubviewToFront(headerBar().get());
        statusStrip = std::make_shared<ui::View>(ui::Rect{0, 0, W, kStatusStrip});
        statusStrip->setBackgroundColor(gfx::Color::black());
        statusStrip->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        root->addSubview(statusStrip);
    }
}

void ImageViewer::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    tapsEnabled_ = true;
    std::weak_ptr<ImageViewer> weak = std::static_pointer_cast<ImageViewer>(self());
    ui::keyCommands::add(this, [weak](ui::keyCommands::Key key) {
        auto v = weak.lock();
        if (!v || !v->tapsEnabled_) return false;
        if (key == ui::keyCommands::Key::Left) return v->turnPage(-1);
        if (key == ui::keyCommands::Key::Right) return v->turnPage(1);
        return false;
    });
    commentsController.reset();
    lastUpdateIndex = -1;
    updateHeader();
    layoutForOrientation();
}

void ImageViewer::viewWillDisappear(bool animated) {
    CContainerViewController::viewWillDisappear(animated);
    // Taps and keys do nothing while another screen covers the viewer.
    tapsEnabled_ = false;
    ui::keyCommands::remove(this);
    if (auto bar = navigationController() ? navigationController()->navigationBar() : nullptr) bar->setAlpha(1);
    toolBar->setAlpha(1);
}

void ImageViewer::layoutForOrientation() {
    if (!isViewLoaded()) return;
    ignore = true;
    const ui::Size size = view()->bounds().size;
    PageScroll->setFrame({-10, 0, size.width + 20, size.height});
    // The viewer covers the whole screen: its header sits below the status strip, which looks
    // as it does above every other screen of the tablet.
    if (core::Device::isTablet() && headerBar()) headerBar()->setFrame({0, kStatusStrip, size.width, 44});
    if (statusStrip) {
        statusStrip->setFrame({0, 0, size.width, kStatusStrip});
        if (auto root = iPadMainViewController::Instance(); root && root->isViewLoaded())
            statusStrip->setBackgroundColor(root->view()->backgroundColor());
        view()->bringSubviewToFront(statusStrip.get());
    }
    PageScroll->setContentSize({PageScroll->frame().width() * static_cast<double>(Photos.size()), size.height});
    BuildImages(currentIndex);
    PageScroll->setContentOffset({currentIndex * PageScroll->bounds().width(), 0});
    // The description sits on the toolbar's top edge, as tall as its text.
    const double maxWidth = size.width - 8;
    descriptionLabel->setFrame({0, 0, maxWidth, 9999});
    ui::Size text = descriptionLabel->sizeThatFits({maxWidth, 9999});
    text.width = std::min(text.width, maxWidth);
    descriptionLabel->setFrame({(size.width - text.width) / 2 - 4, size.height - 44 - text.height - 4, text.width + 8,
                                text.height + 4});
    ignore = false;
}

void ImageViewer::willAnimateRotationToInterfaceOrientationDuration(core::Orientation, double) {
    layoutForOrientation();
}

ui::Rect ImageViewer::frameForPageAtIndex(int index) const {
    const ui::Rect b = PageScroll->bounds();
    return {b.width() * index + 10, b.y(), b.width() - 20, b.height()};
}

std::shared_ptr<ImageView> ImageViewer::makePage(int index) {
    auto page = ImageView::init(frameForPageAtIndex(index));
    page->Attach = Photos[static_cast<size_t>(index)];
    PageScroll->addSubview(page);
    return page;
}

void ImageViewer::dropPage(std::shared_ptr<ImageView>& page) {
    if (!page) return;
    TamorImageLoader::Instance()->cancelLoadingForImageView(page);
    page->removeFromSuperview();
    page.reset();
}

void ImageViewer::BuildImages(int a) {
    oldIndex = currentIndex;
    currentIndex = a;
    updateHeader();
    if (oldIndex == a + 1) {
        dropPage(RImage);
        RImage = std::move(CImage);
        CImage = std::move(LImage);
    } else if (a == oldIndex + 1) {
        dropPage(LImage);
        LImage = std::move(CImage);
        CImage = std::move(RImage);
    } else if (a != oldIndex) {
        dropPage(LImage);
        dropPage(CImage);
        dropPage(RImage);
    }
    const int count = static_cast<int>(Photos.size());
    if (a > 0) {
        if (!LImage) LImage = makePage(a - 1);
        LImage->setFrame(frameForPageAtIndex(a - 1));
        UpdateImage(LImage);
    }
    if (!CImage) CImage = makePage(a);
    CImage->setFrame(frameForPageAtIndex(a));
    UpdateImage(CImage);
    if (a < count - 1) {
        if (!RImage) RImage = makePage(a + 1);
        RImage->setFrame(frameForPageAtIndex(a + 1));
        UpdateImage(RImage);
    }
}

void ImageViewer::UpdateImage(const std::shared_ptr<ImageView>& page) {
    if (!page || (page != LImage && page != CImage && page != RImage)) return;
    const ui::Rect b = page->bounds();
    page->Loading->setFrame({std::trunc((b.width() - 37) / 2), std::trunc((b.height() - 37) / 2), 37, 37});
    page->Loading->stopAnimating();
    if (!page->imageView->image().isNull()) {
        page->setMaxMinZoomScalesForCurrentBounds();
        return;
    }
    if (!page->Attach) return;
    const std::string url = viewURL(*page->Attach);
    auto loader = TamorImageLoader::Instance();
    gfx::Image hit = loader->getImageFromMemoryForImageViewAndFilterCancel(url, page->imageView, std::nullopt, true);
    if (!hit.isNull()) {
        page->setImage(hit);
        return;
    }
    page->Loading->startAnimating();
    loader->loadImageAndImageViewAndFilterCancel(url, page, std::nullopt, true);
}

void ImageViewer::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll != PageScroll.get() || !CImage || Photos.empty() || ignore) return;
    const double W = PageScroll->frame().width();
    if (W <= 0) return;
    const int page = static_cast<int>(std::floor((PageScroll->contentOffset().x - W / 2) / W)) + 1;
    if (page >= 0 && page < static_cast<int>(Photos.size()) && page != currentIndex) {
        SetAttach(Photos[static_cast<size_t>(page)]);
        BuildImages(page);
        pageChanged = true;
    }
}

bool ImageViewer::gestureRecognizerShouldBegin(ui::GestureRecognizer& g) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&g);
    if (!pan || !PageScroll) return true;
    const ui::Point t = pan->translationInView(PageScroll.get());
    return std::abs(t.x) >= std::abs(t.y);
}

bool ImageViewer::turnPage(int delta) {
    if (!PageScroll) return false;
    const int target = currentIndex + delta;
    if (target < 0 || target >= static_cast<int>(Photos.size())) return false;
    PageScroll->setContentOffsetAnimated({target * PageScroll->bounds().width(), 0}, true);
    return true;
}

void ImageViewer::scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) { scrollViewDidEndDecelerating(scroll); }

void ImageViewer::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    if (&scroll != PageScroll.get() || !pageChanged) return;
    UpdateImage(LImage);
    UpdateImage(RImage);
    pageChanged = false;
}

void ImageViewer::setLikeTitle(const TamorPhoto& photo) {
    const bool mine = photo.likes && photo.likes->user_likes.toInt() == 1;
    std::string title = core::Strings::localized(mine ? "unlike" : "like");
    // How many like the photo shows beside the member's own choice.
    if (const std::int64_t count = photo.likes ? photo.likes->count.toInt64() : 0; count > 0)
        title += " \u00b7 " + std::to_string(count);
    barButton2->setTitleForState(title, ui::ControlStateNormal);
}

void ImageViewer::updateHeader() {
    if (currentIndex == lastUpdateIndex || !isViewLoaded()) return;
    lastUpdateIndex = currentIndex;
    const int held = static_cast<int>(Photos.size());
    if (held < 2) {
        setTitleHeader(core::Strings::localized("photo"));
    } else {
        std::string format = core::Strings::localized("photo header");
        const int total = totalCount ? totalCount : held;
        char title[128];
        std::snprintf(title, sizeof title, format.find("%d") != std::string::npos ? format.c_str() : "%d of %d",
                      currentIndex + 1, total);
        setTitleHeader(title);
    }
    auto photo = Photos[static_cast<size_t>(currentIndex)];
    descriptionLabel->setText(photo->text.toString());
    const bool own = !photo->owner_id.empty();
    toolBar->setHidden(!own);
    auto media = MediaController::sharedController();
    auto api = TamorAPIController::Instance();
    if (photo->likes) {
        setLikeTitle(*photo);
        barButton2->setEnabled(true);
    } else if (own) {
        api->bindRequestToGuid(media->loadPhotoForPidAndOwnerAndAccessKey(photo->pid, photo->owner_id, photo->access_key),
                               guid);
        barButton2->setEnabled(false);
    }
    barButton->setTitleForState(core::Strings::localized("comments"), ui::ControlStateNormal);
    barButton->setEnabled(false);
    if (own)
        api->bindRequestToGuid(media->loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(photo->pid, photo->owner_id, 0, 1),
                               guid);

    if ((album_.empty() && uid_.empty()) || endReached || held >= totalCount || loading ||
        currentIndex <= held - kPrefetchDistance)
        return;
    std::shared_ptr<TamorRequest> request;
    if (!feed.empty() && !feed_type.empty())
        request = media->loadPhotosForUidWithFeedAndFeedTypeWithOffsetAndCount(uid_, feed, feed_type, held, kPageSize);
    else if (!album_.empty() && album_.toInt64() != MediaController::kTaggedAlbum)
        request = media->loadPhotosForUidInAlbumWithOffsetAndCount(uid_, album_, held, kPageSize);
    else
        request = media->loadPhotosUserForUidWithOffsetAndCount(uid_, held, kPageSize);
    api->bindRequestToGuid(request, guid);
    loading = true;
}

// --- Answers

void ImageViewer::photosDidFinishLoadingWithStatus(const core::Notification& n) {
    loading = false;
    auto request = n.objectAs<TamorRequest>();
    if (request && request->senderGUID == guid) mergePhotos(request);
}

void ImageViewer::photosAllDidFinishLoadingWithStatus(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    loading = false;
    mergePhotos(request);
}

void ImageViewer::mergePhotos(const std::shared_ptr<TamorRequest>& request) {
    PhotoPage page = PhotoPage::of(request);
    if (page.hasCount) totalCount = page.count;
    bool added = false;
    if (page.photos)
        for (const auto& photo : **page.photos) {
            if (!photo || !getPhotosDict.emplace(photo->pid.toInt64(), photo).second) continue;
            Photos.push_back(photo);
            added = true;
        }
    if (!added) {
        endReached = true;
        totalCount = static_cast<int>(Photos.size());
    }
    lastUpdateIndex = -1;
    updateHeader();
    if (PageScroll) {
        PageScroll->setContentSize(
            {PageScroll->frame().width() * static_cast<double>(Photos.size()), PageScroll->frame().height()});
        // A neighbour page may be due now that the set grew.
        ignore = true;
        BuildImages(currentIndex);
        ignore = false;
    }
}

void ImageViewer::isLikedDidFinishLoading(const core::Notification& n) {
    auto request = n.objectAs<photos_getById_req>();
    if (!request || !Attach) return;
    if (request->owner_id.asInt64() != Attach->owner_id.toInt64() || request->pid.asInt64() != Attach->pid.toInt64())
        return;
    auto answer = request->responseAs<photos_getById_res>();
    if (answer && answer->photos && !answer->photos->empty() && answer->photos->front()) {
        // The service's own count is kept, not a guess made here.
        Attach->likes = answer->photos->front()->likes;
        if (!Attach->likes) Attach->likes = std::make_shared<TamorLikes>();
        if (isViewLoaded()) {
            setLikeTitle(*Attach);
            barButton2->setEnabled(true);
        }
        tellCommentsOfLikes();
    }
}

void ImageViewer::photosCommentsDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<photos_getComments_req>();
    if (!request || !Attach || !isViewLoaded()) return;
    if (request->pid.asInt64() != Attach->pid.toInt64() || request->owner_id.asInt64() != Attach->owner_id.toInt64())
        return;
    auto answer = request->responseAs<photos_getComments_res>();
    if (!answer) {
        barButton->setEnabled(false);
        return;
    }
    barButton->setTitleForState(
        CountString::getCountStringForNumber(answer->count, core::Strings::localized("comments"),
                                             core::Strings::localized("1 comment"), core::Strings::localized("2 comment"),
                                             core::Strings::localized("3 comment")),
        ui::ControlStateNormal);
    barButton->setEnabled(hasCommentsScreenFactory());
}

// --- Controls

void ImageViewer::show() {
    const double alpha = isOverlayShowing ? 0 : 1;
    isOverlayShowing = !isOverlayShowing;
    auto navigation = navigationController();
    ui::View::animateWithDurationAnimations(0.2, [this, alpha, navigation] {
        if (navigation && navigation->navigationBar()) navigation->navigationBar()->setAlpha(alpha);
        if (headerBar()) headerBar()->setAlpha(alpha);
        toolBar->setAlpha(alpha);
        descriptionLabel->setAlpha(alpha);
    });
}

void ImageViewer::doubleTapAt(ui::Point inPager) {
    if (!CImage) return;
    if (CImage->zoomScale() > CImage->minimumZoomScale()) {
        CImage->setZoomScaleAnimated(CImage->minimumZoomScale(), true);
        return;
    }
    const double scale = ImageView::kMaximumZoom;
    const ui::Size size{CImage->frame().width() / scale, CImage->frame().height() / scale};
    const ui::Point p = PageScroll->convertPointToView(inPager, CImage->imageView.get());
    CImage->zoomToRectAnimated({p.x - size.width / 2, p.y - size.height / 2, size.width, size.height}, true);
}

void ImageViewer::swipe() {
    if (!CImage || CImage->zoomScale() > CImage->minimumZoomScale()) return;
    if (core::Device::isTablet()) {
        close();
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ImageViewer::like() {
    auto photo = Attach;
    if (!photo) return;
    if (!photo->likes) photo->likes = std::make_shared<TamorLikes>();
    auto& likes = *photo->likes;
    auto media = MediaController::sharedController();
    if (likes.user_likes.toInt() == 1) {
        likes.user_likes = 0;
        likes.count = std::max<std::int64_t>(0, likes.count.toInt64() - 1);
        media->deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(photo->pid, photo->owner_id, "photo", photo->access_key);
    } else {
        likes.user_likes = 1;
        likes.count = likes.count.toInt64() + 1;
        media->addObjectLikeForIdAndOwnerAndTypeAndAccessKey(photo->pid, photo->owner_id, "photo", photo->access_key);
    }
    setLikeTitle(*photo);
    tellCommentsOfLikes();
}

void ImageViewer::showComments() {
    if (!Attach || !commentsFactory()) return;
    auto existing = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(nullptr, Attach, nullptr);
    auto screen = existing ? existing : commentsFactory()(Attach, *this);
    if (!screen) return;
    commentsController = screen;
    if (core::Device::isTablet()) {
        // Beside the pane the viewer was opened from; a comments pane of this photo that is
        // already open is brought forward rather than closed with the panes after that one.
        if (existing || !showFromView.lock()) iPadMainViewController::pushViewControllerFromLastController(screen);
        else iPadMainViewController::pushViewControllerBySearchingFromView(screen, showFromView.lock());
        showFromView.reset();
        close();
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewControllerAnimated(screen, true);
    else if (auto root = MainViewController::Instance()) root->pushViewControllerAnimated(screen, true);
    showFromView.reset();
}

void ImageViewer::exportPhoto() {
    if (!CImage || CImage->imageView->image().isNull() || actionSheet) return;
    actionSheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ImageViewer>(self()), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("Save photo"), core::Strings::localized("SendWithMessage"),
                                 core::Strings::localized("CopyLink")});
    actionSheet->showInView(view());
}

void ImageViewer::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) {
    actionSheet.reset();
    if (!CImage || !CImage->Attach) return;
    if (index == 0) {
        // The member's saved photos are a folder of the documents.
        const std::string folder = core::Paths::documents() + "/Saved Photos";
        core::makeDirectories(folder);  // a failure shows as the save's own error below
        const std::string name = folder + "/" + CImage->Attach->owner_id.toString() + "_" +
                                 CImage->Attach->pid.toString() + ".jpg";
        std::string error;
        const std::string bytes = CImage->imageView->image().encodeJPEG(0.9, &error);
        if (bytes.empty() || core::writeFileAtomically(name, bytes, 0600))
            core::logWarning("photo viewer: the photo was not saved");
    } else if (index == 1) {
        if (forwarder()) forwarder()(CImage->Attach, self());
        showFromView.reset();
        if (core::Device::isTablet()) close();
    } else if (index == 2) {
        const std::string url = viewURL(*CImage->Attach);
        if (!url.empty() && linkCopier()) linkCopier()(url);
    }
}

void ImageViewer::close() {
    if (auto presenter = presentingViewController()) presenter->dismissViewControllerAnimatedCompletion(true);
    if (actionSheet) {
        auto sheet = std::move(actionSheet);
        sheet->dismissWithClickedButtonIndexAnimated(3, false);
    }
}

namespace {
const core::Seam photoCommentsSeam{"ImageViewer.CommentsScreen", [] { return ImageViewer::hasCommentsScreenFactory(); }};
const core::Seam photoForwarderSeam{"ImageViewer.Forwarder", [] { return static_cast<bool>(forwarder()); }};
const core::Seam photoLinkCopierSeam{"ImageViewer.LinkCopier", [] { return static_cast<bool>(linkCopier()); }};
}  // namespace
