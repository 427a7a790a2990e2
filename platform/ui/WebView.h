#pragma once
// A web view that stands in for the phone's: it loads pages over http(s) with the transport,
// follows redirects itself, asking its delegate about every navigation (the first request, each
// redirect, each tapped link), and reports start, finish and failure. It shows the page's
// readable text with its headings, list items and links, which can be tapped; a page given as
// a string shows the same way. No script runs, no style applies, no image or form is shown.
//
// Main thread only. Network answers come back through the main queue; a load superseded by a
// newer one, or stopped, reports nothing more.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/ui/HtmlPage.h"
#include "platform/ui/ScrollView.h"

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

class WebView : public ScrollView {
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
    const std::string& requestUrl() const { return url_; }
    bool isLoading() const { return loading_; }
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
    void goBack();
    void goForward();
    void reload();
    // Ends the load under way; it reports a cancelled failure.
    void stopLoading();

    // What is shown.
    const HtmlPage& page() const { return page_; }
    std::string pageTitle() const { return page_.title; }
    // Follows the page's link as a tap on it does.
    void activateLink(int index);
    // The link drawn under a point of the view (in its own coordinates), or -1.
    int linkAtPoint(Point p) const;

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }

    void layoutSubviews() override;

private:
    class PageView;
    class Loader;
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
};

}  // namespace ui
