#include "shell/BrowserViewController.h"

#include "platform/core/Device.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Strings.h"
#include "platform/core/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OpenURL.h"
#include "platform/ui/Pasteboard.h"
#include "shell/ShellPalette.h"
#include "shell/UIApplicationCustom.h"
#include "views/UIButtonCustom.h"

namespace {

// The web view's failure when its delegate turned a redirect away.
constexpr std::int64_t kFrameLoadInterrupted = 102;

std::string hostOf(const std::string& address) {
    auto url = core::Url::parse(address);
    return url ? url->host() : std::string();
}

}  // namespace

std::shared_ptr<BrowserViewController> BrowserViewController::initWithOpenURL(const std::string& url) {
    auto browser = std::shared_ptr<BrowserViewController>(new BrowserViewController());
    browser->openUrl = url;
    browser->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    return browser;
}

std::shared_ptr<BrowserViewController> BrowserViewController::initWithHtmlStringAndBaseUrl(const std::string& html,
                                                                                           const std::string& baseUrl) {
    auto browser = initWithOpenURL(baseUrl);
    browser->htmlString = html;
    return browser;
}

BrowserViewController::~BrowserViewController() { releaseWebView(); }

void BrowserViewController::releaseWebView() {
    if (!webView) return;
    webView->setDelegate({});
    webView->stopLoading();
    webView->removeFromSuperview();
}

void BrowserViewController::loadView() {
    const bool tablet = UIApplicationCustom::iPadIdiom();
    const ui::Rect bounds = tablet ? ui::Rect{0, 0, 768, 1004} : ui::Rect{0, 0, 320, 416};
    auto root = std::make_shared<ui::View>(bounds);
    root->setBackgroundColor(gfx::Color::white());
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setView(root);

    const double top = tablet ? 44 : 0;
    webView = std::make_shared<ui::WebView>(
        ui::Rect{0, top, bounds.width(), bounds.height() - top - ui::Toolbar::kHeight});
    webView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(webView);

    toolbar = std::make_shared<ui::Toolbar>(
        ui::Rect{0, bounds.height() - ui::Toolbar::kHeight, bounds.width(), ui::Toolbar::kHeight});
    toolbar->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    root->addSubview(toolbar);

    std::weak_ptr<BrowserViewController> weak = std::static_pointer_cast<BrowserViewController>(self());
    auto act = [weak](void (BrowserViewController::*method)()) {
        return [weak, method](auto&&...) {
            if (auto s = weak.lock()) (s.get()->*method)();
        };
    };
    goBackButton = std::make_shared<ui::SystemBarButtonItem>(ui::BarButtonSystemItem::Rewind,
                                                             act(&BrowserViewController::PrevButtonPressed));
    goForwardButton = std::make_shared<ui::SystemBarButtonItem>(ui::BarButtonSystemItem::FastForward,
                                                                act(&BrowserViewController::NextButtonPressed));
    activity = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
    activity->setFrame(ui::Rect{0, 0, 20, 20});
    activity->setHidesWhenStopped(true);

    BackButton = std::make_shared<ui::Button>();
    BackButton->setFrame(ui::Rect{0, 0, 60, 30});
    BackButton->addTargetActionForControlEvents(act(&BrowserViewController::BackButtonPressed), ui::ControlEventTouchUpInside);
    CloseButton = std::make_shared<ui::Button>();
    CloseButton->setFrame(ui::Rect{0, 0, 60, 30});
    CloseButton->addTargetActionForControlEvents(act(&BrowserViewController::BackButtonPressed), ui::ControlEventTouchUpInside);
    ExportButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 40, 30});
    ExportButtonView->setBackgroundColor(std::nullopt);
    ExportButton = std::make_shared<ui::Button>();
    ExportButton->setFrame(ui::Rect{0, 0, 40, 30});
    ExportButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    ExportButton->setTitleForState("\u2026", ui::ControlStateNormal);
    ExportButton->addTargetActionForControlEvents(act(&BrowserViewController::ExportButtonPressed), ui::ControlEventTouchUpInside);
    ExportButtonView->addSubview(ExportButton);
}

void BrowserViewController::viewDidLoad() {
    setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    webView->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(std::static_pointer_cast<BrowserViewController>(self())));
    if (!htmlString.empty()) webView->loadHTMLStringBaseURL(htmlString, openUrl);
    else if (!openUrl.empty()) webView->loadRequest(openUrl);
    updateReloadButton();
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{webView, BackButton, ExportButton, toolbar})
        v->setExclusiveTouch(true);

    const bool tablet = UIApplicationCustom::iPadIdiom();
    auto headerButton = shell_palette::stretchable("Header_Button", 8, 15);
    if (isAuth_) {
        if (tablet) {
            webView->setAutoresizingMask(webView->autoresizingMask() | ui::AutoresizingFlexibleRightMargin |
                                         ui::AutoresizingFlexibleBottomMargin);
        } else if (auto nav = navigationController()) {
            nav->navigationBar()->setBackgroundImageForBarMetrics(gfx::Image::named("JeansHeader_Black"), ui::BarMetrics::Default);
            ui::Rect bar = nav->navigationBar()->frame();
            bar.size.height = 44;
            nav->navigationBar()->setFrame(bar);
        }
        CloseButton->setTitleForState(core::Strings::localized("Close"), ui::ControlStateNormal);
        CloseButton->setBackgroundImageForState(headerButton, ui::ControlStateNormal);
        updateSizeForTitle(*CloseButton, false);
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(CloseButton), false);
        return;
    }
    BackButton->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    updateSizeForTitle(*BackButton, true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    ExportButton->setBackgroundImageForState(headerButton, ui::ControlStateNormal);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(ExportButtonView), false);
    if (tablet) {
        webView->setAutoresizingMask(webView->autoresizingMask() | ui::AutoresizingFlexibleRightMargin |
                                     ui::AutoresizingFlexibleBottomMargin);
        CloseButton->setTitleForState(core::Strings::localized("Close"), ui::ControlStateNormal);
        CloseButton->setBackgroundImageForState(headerButton, ui::ControlStateNormal);
        updateSizeForTitle(*CloseButton, false);
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(CloseButton), false);
    }
}

void BrowserViewController::viewWillAppear(bool) {
    navigationItem()->setHidesBackButton(true);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    applyLayout(ui::Application::sharedApplication().statusBarOrientation(), 0);
}

// The tablet's frames above are set before the presentation or the turn gives the screen its
// size, and the page's flexible margins take a share of that change: once the size is final, the
// page fills the screen between the header and the toolbar again.
void BrowserViewController::viewDidAppear(bool) { fitPageToScreen(); }

void BrowserViewController::didRotateFromInterfaceOrientation(core::Orientation) { fitPageToScreen(); }

void BrowserViewController::fitPageToScreen() {
    if (!UIApplicationCustom::iPadIdiom() || isAuth_ || !webView || !toolbar) return;
    const ui::Rect b = view()->bounds();
    webView->setFrame({0, 44, b.width(), toolbar->frame().y() - 44});
}

unsigned BrowserViewController::supportedInterfaceOrientations() {
    if (UIApplicationCustom::iPadIdiom()) return ui::InterfaceOrientationMaskAll;
    return isAuth_ ? ui::InterfaceOrientationMaskPortrait : ui::InterfaceOrientationMaskAllButUpsideDown;
}

void BrowserViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    applyLayout(o, duration);
}

void BrowserViewController::applyLayout(core::Orientation orientation, double duration) {
    const bool tablet = UIApplicationCustom::iPadIdiom();
    const bool landscapePhone = !tablet && core::isLandscape(orientation);
    ui::View::animateWithDurationAnimations(duration, [&] {
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{BackButton, ExportButtonView}) {
            ui::Rect f = v->frame();
            f.size.height = landscapePhone ? 24 : 30;
            v->setFrame(f);
        }
        BackButton->setBackgroundImageForState(
            shell_palette::stretchable(landscapePhone ? "Header_Back_Landscape" : "Header_Back", 15, 10),
            ui::ControlStateNormal);
        if (tablet && !isAuth_) {
            const bool landscape = core::isLandscape(orientation);
            webView->setFrame(landscape ? ui::Rect{0, 44, 1024, 660} : ui::Rect{0, 44, 768, 916});
            if (headerBar())
                headerBar()->setCustomBackgroundImage(
                    shell_palette::named(landscape ? "iPadJeansHeader_Black_Land" : "iPadJeansHeader_Black"));
        }
    });
}

void BrowserViewController::viewDidUnload() {
    releaseWebView();
    webView.reset();
    toolbar.reset();
}

void BrowserViewController::updateReloadButton() {
    if (!webView || !toolbar) return;
    std::weak_ptr<BrowserViewController> weak = std::static_pointer_cast<BrowserViewController>(self());
    auto reload = std::make_shared<ui::SystemBarButtonItem>(
        webView->isLoading() ? ui::BarButtonSystemItem::Stop : ui::BarButtonSystemItem::Refresh,
        [weak](ui::BarButtonItem&) {
            if (auto s = weak.lock()) s->ReloadButtonPressed();
        });
    goBackButton->setEnabled(webView->canGoBack());
    goForwardButton->setEnabled(webView->canGoForward());
    auto space = [] { return std::make_shared<ui::SystemBarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace, nullptr); };
    toolbar->setItemsAnimated({goBackButton, goForwardButton, space(), std::make_shared<ui::BarButtonItem>(activity),
                               space(), reload},
                              false);
}

void BrowserViewController::webViewDidStartLoad(ui::WebView& view) {
    currentUrl = view.requestUrl().empty() ? openUrl : view.requestUrl();
    std::string host = hostOf(view.requestUrl());
    headerTitle_ = host.empty() ? hostOf(openUrl) : host;
    setTitleHeader(headerTitle_);
    activity->startAnimating();
    updateReloadButton();
}

void BrowserViewController::webViewDidFinishLoad(ui::WebView& view) {
    currentUrl = view.requestUrl();
    // The host stands in the header while the page loads; a page that names itself is shown by
    // its name once it has come.
    if (const std::string title = view.pageTitle(); !title.empty() && title != headerTitle_) {
        headerTitle_ = title;
        setTitleHeader(headerTitle_);
    }
    activity->stopAnimating();
    updateReloadButton();
    if (isAuth_ && (currentUrl.empty() || currentUrl.find("success=1") != std::string::npos ||
                    currentUrl.find("fail=1") != std::string::npos))
        BackButtonPressed();
}

void BrowserViewController::webViewDidFailLoadWithError(ui::WebView&, const core::Error& error) {
    activity->stopAnimating();
    updateReloadButton();
    // A stop the member asked for, or a navigation the browser turned away itself, is no
    // failure; anything else says why the page stays empty.
    if (error.is(core::kUrlErrorDomain, core::UrlError::Cancelled) || error.is("WebKitErrorDomain", kFrameLoadInterrupted)) return;
    auto alert = std::make_shared<ui::AlertView>("", error.localizedDescription(), std::weak_ptr<ui::AlertViewDelegate>(),
                                                 "OK", std::vector<std::string>{});
    alert->show();
}

void BrowserViewController::ReloadButtonPressed() {
    if (webView->isLoading()) webView->stopLoading();
    else webView->reload();
    updateReloadButton();
}

void BrowserViewController::PrevButtonPressed() { webView->goBack(); }
void BrowserViewController::NextButtonPressed() { webView->goForward(); }

void BrowserViewController::BackButtonPressed() {
    if (UIApplicationCustom::iPadIdiom() || isAuth_) {
        ui::ViewControllerPtr from = parentViewController();
        if (!from) from = presentingViewController();
        if (!from) from = self();
        if (from->dismissModalViewControllerAnimated(true)) return;
        // A page can end before the presentation has: close once it has.
        std::weak_ptr<BrowserViewController> weak = std::static_pointer_cast<BrowserViewController>(self());
        core::DispatchQueue::main().after(ui::kModalTransitionDuration, [weak] {
            auto browser = weak.lock();
            if (!browser) return;
            auto holder = browser->parentViewController() ? browser->parentViewController() : browser->self();
            if (holder->presentingViewController()) browser->BackButtonPressed();
        });
        return;
    }
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void BrowserViewController::ExportButtonPressed() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(std::static_pointer_cast<BrowserViewController>(self())),
        core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("SafariOpen"), core::Strings::localized("CopyLink")});
    if (UIApplicationCustom::iPadIdiom()) sheet->showFromRectInViewAnimated(ExportButtonView->bounds(), ExportButtonView, true);
    else sheet->showInView(view());
}

void BrowserViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int buttonIndex) {
    if (buttonIndex == 0) ui::openURLTellingFailure(exportAddress());
    else if (buttonIndex == 1) ui::Pasteboard::generalPasteboard().setString(exportAddress());
}
