#pragma once
// The in-app browser: an address or a piece of HTML in the web view, a toolbar (back, forward,
// reload or stop), a Back or Close button and an export menu (open in the system browser,
// copy the link). In its authorisation mode it shows the service's validation page during
// sign-in and closes itself once the page's address reports success or failure. Pushed on the
// phone; presented modally on the tablet and, on every device, in authorisation mode.
#include <memory>
#include <string>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"
#include "shell/CContainerViewController.h"
#include "shell/ScreenRoles.h"

class BrowserViewController : public CContainerViewController,
                              public BrowserScreen,
                              public ui::WebViewDelegate,
                              public ui::ActionSheetDelegate {
public:
    static std::shared_ptr<BrowserViewController> initWithOpenURL(const std::string& url);
    static std::shared_ptr<BrowserViewController> initWithHtmlStringAndBaseUrl(const std::string& html,
                                                                                const std::string& baseUrl);
    ~BrowserViewController() override;

    std::string openUrl;
    std::string htmlString;
    std::string currentUrl;  // the page now shown, refreshed at every start and finish

    bool isAuth() const { return isAuth_; }
    // Before the view loads.
    void setIsAuth(bool on) { isAuth_ = on; }

    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<ui::Toolbar> toolbar;
    ui::BarButtonItemPtr goBackButton;
    ui::BarButtonItemPtr goForwardButton;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::Button> CloseButton;
    std::shared_ptr<ui::Button> ExportButton;
    std::shared_ptr<ui::View> ExportButtonView;
    std::shared_ptr<ui::ActivityIndicator> activity;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(core::Orientation old) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void viewDidUnload() override;

    void BackButtonPressed();
    void ExportButtonPressed();
    void PrevButtonPressed();
    void NextButtonPressed();
    void ReloadButtonPressed();
    // The last toolbar item is Stop while the page loads, else Refresh.
    void updateReloadButton();

    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const core::Error&) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int buttonIndex) override;

    // The address the export menu uses: the page's, or the one the browser was opened with.
    std::string exportAddress() const { return currentUrl.empty() ? openUrl : currentUrl; }
    // The header's title: the host of the page's address.
    const std::string& headerTitle() const { return headerTitle_; }

protected:
    BrowserViewController() = default;

private:
    void applyLayout(core::Orientation orientation, double duration);
    void fitPageToScreen();
    void releaseWebView();

    bool isAuth_ = false;
    std::string headerTitle_;
};
