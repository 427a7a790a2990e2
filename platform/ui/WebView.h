#pragma once
// A web view that stands in for the phone's. Where the web engine runs (web::Engine), pages
// render there in full, off screen, and their frames are drawn here; taps, drags and keys go
// to the page. Elsewhere the view loads pages over http(s) with the transport, follows
// redirects itself, and shows the page's readable text with its headings, list items and
// links, which can be tapped (no script, style, image or form). Either way it asks its delegate
// about every navigation (the first request, each redirect, each tapped link or form) and
// reports start, finish and failure; a page that cannot load says so in the view.
//
// Main thread only. Network answers come back through the main queue; a load superseded by a
// newer one, or stopped, reports nothing more.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/HtmlPage.h"
#include "platform/ui/ScrollView.h"
#include "platform/web/EnginePage.h"

namespace ui {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every request: the page's own, each redirect and each tapped link. False
    // leaves the view where it is (a refused redirect ends the load as failed).
    virtual bool webViewShouldStartLoadWithRequest(WebView&, const std::string& /*url*/, WebViewNavigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const core::Error&) {}
};

class WebView : public ScrollView, private web::PageClient {
public:
    static constexpr int kMaximumRedirects = 16;
    static constexpr double kMargin = 8;

    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

    // Loads an http or https address (other addresses fail with an unsupported-URL error).
    void loadRequest(const std::string& url);
    // Shows the HTML; relative links resolve against baseUrl (may be empty).
    void loadHTMLStringBaseURL(const std::string& html, const std::string& baseUrl);

    // The address of the page shown or being loaded (after its redirects so far); empty before
    // the first load.
    const std::string& requestUrl() const;
    bool isLoading() const;
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    // Ends the load under way; it reports a cancelled failure.
    void stopLoading();

    // Whether pages render in the web engine (else as text).
    bool usesEngine() const { return engine_ != nullptr; }
    // Keeps this view's pages as text: for a few lines of the program's own markup (the sign-in
    // help), where an engine page would cost its processes and a load for no gain. Call it
    // before the first load.
    void keepAsText() {
        if (!engine_) engineTried_ = true;
    }
    // The engine's page, when pages render there.
    web::EnginePage* enginePage() const { return engine_.get(); }
    // The message shown for a page that could not be loaded; empty otherwise.
    const std::string& failureText() const { return failureText_; }

    // What is shown as text (empty while the engine renders).
    const HtmlPage& page() const { return page_; }
    std::string pageTitle() const;
    // Follows the page's link as a tap on it does.
    void activateLink(int index);
    // The link drawn under a point of the view (in its own coordinates), or -1.
    int linkAtPoint(Point p) const;

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }

    void layoutSubviews() override;

protected:
    void boundsSizeDidChange(Size oldSize) override;

private:
    class PageView;
    class Loader;
    class EngineSurface;
    struct HistoryEntry {
        std::string url;
        std::string html;  // a page given as a string keeps it
        bool fromString = false;
    };

    void init();
    void navigate(HistoryEntry entry, WebViewNavigationType type);
    void startRequest(const std::string& url);
    void answered(std::uint64_t generation, int status, std::string location, std::string mimeType, std::string body,
                  std::string finalUrl);
    void failed(std::uint64_t generation, const core::Error& error);
    void show(HtmlPage page);
    void finish();
    void cancelConnection();
    bool startEngine();
    void showFailure(const core::Error& error);

    bool pageShouldNavigate(const std::string& url, web::NavigationType type, bool byGesture) override;
    // Hands an address that is not a page's (mail, telephone) to the desktop; a telephone
    // number is asked about first.
    void openOutside(const std::string& url);
    void pageDidStart() override;
    void pageDidFinish() override;
    void pageDidFail(const std::string& domain, int code, const std::string& message) override;
    void pageDidChange() override;
    void pageDidStop() override;

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<PageView> pageView_;
    std::shared_ptr<Loader> loader_;
    std::uint64_t generation_ = 0;
    std::string url_;
    bool loading_ = false;
    int redirects_ = 0;
    WebViewNavigationType pendingType_ = WebViewNavigationType::Other;
    std::vector<HistoryEntry> history_;
    int index_ = -1;
    HtmlPage page_;
    bool scalesPageToFit_ = false;
    double laidOutWidth_ = -1;
    std::unique_ptr<web::EnginePage> engine_;
    std::shared_ptr<EngineSurface> surface_;
    bool engineTried_ = false;
    mutable std::string engineUrl_;
    std::string failureText_;
    // A tap or key of the member went to the page and no navigation it caused was decided yet:
    // each gesture hands at most one address to the desktop, whatever a page's script does
    // while it is handled.
    bool gestureUnspent_ = false;
    bool refusalLogged_ = false;
    std::shared_ptr<AlertViewDelegate> callPrompt_;
};

}  // namespace ui
