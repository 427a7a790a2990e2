#include "platform/ui/WebView.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/core/Url.h"
#include "platform/gfx/Context.h"
#include "platform/net/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Touch.h"
#include "platform/web/Engine.h"
#include "platform/ui/TextRendering.h"

namespace ui {
namespace {

constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
constexpr double kBlockGap = 8;

gfx::Font fontFor(HtmlPage::BlockStyle style) {
    switch (style) {
        case HtmlPage::BlockStyle::Heading1: return gfx::Font("Helvetica-Bold", 22);
        case HtmlPage::BlockStyle::Heading2: return gfx::Font("Helvetica-Bold", 18);
        case HtmlPage::BlockStyle::Heading3: return gfx::Font("Helvetica-Bold", 15);
        case HtmlPage::BlockStyle::Preformatted: return gfx::Font("Courier", 13);
        default: return gfx::Font("Helvetica", 14);
    }
}

const gfx::Color& linkColor() {
    static const gfx::Color c = gfx::Color::rgb255(0, 0, 238);
    return c;
}

bool isWebAddress(const std::string& url) {
    auto parsed = core::Url::parse(url);
    if (!parsed) return false;
    return parsed->scheme() == "http" || parsed->scheme() == "https";
}

// The reference made absolute against the base; the reference itself when it cannot be.
std::string resolve(const std::string& reference, const std::string& base) {
    if (base.empty()) return reference;
    auto baseUrl = core::Url::parse(base);
    if (!baseUrl) return reference;
    auto resolved = core::Url::resolve(reference, *baseUrl);
    return resolved ? resolved->string() : reference;
}

// The length in bytes of the longest start of the word, in whole characters, that fits the
// width; at least one character, so that a line always takes something.
std::size_t fittingPrefix(const std::string& word, const gfx::Font& font, double width) {
    std::vector<std::size_t> ends;  // where each character ends
    for (std::size_t i = 1; i <= word.size(); ++i)
        if (i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) ends.push_back(i);
    std::size_t lo = 0, hi = ends.size() - 1;  // ends[lo] always fits (or is the first)
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        if (text::lineWidth(word.substr(0, ends[mid]), font) <= width) lo = mid;
        else hi = mid - 1;
    }
    return ends[lo];
}

}  // namespace

// The words of the page placed in lines, drawn and hit-tested in the page's coordinates.
class WebView::PageView : public View {
public:
    struct Word {
        std::string text;
        Rect rect;
        int link = -1;
        gfx::Font font;
    };

    void layOut(const HtmlPage& page, double width) {
        words_.clear();
        double y = kMargin;
        const double right = width - kMargin;
        for (const auto& block : page.blocks) {
            gfx::Font font = fontFor(block.style);
            const double lineHeight = std::ceil(text::sizeOfLines({"Ag"}, font).height);
            const double spaceWidth = std::max(3.0, text::lineWidth("a a", font) - text::lineWidth("aa", font));
            double left = kMargin;
            if (block.style == HtmlPage::BlockStyle::ListItem) {
                words_.push_back({"•", Rect{left, y, 10, lineHeight}, -1, font});
                left += 14;
            }
            double x = left;
            bool lineEmpty = true;
            for (const auto& run : block.runs) {
                std::size_t pos = 0;
                while (pos < run.text.size()) {
                    std::size_t end = run.text.find(' ', pos);
                    bool spaceAfter = end != std::string::npos;
                    if (!spaceAfter) end = run.text.size();
                    std::string word = run.text.substr(pos, end - pos);
                    pos = spaceAfter ? end + 1 : end;
                    if (word.empty()) {
                        if (!lineEmpty) x += spaceWidth;
                        continue;
                    }
                    double w = text::lineWidth(word, font);
                    if (!lineEmpty && x + w > right) {
                        x = left;
                        y += lineHeight;
                    }
                    // A word longer than a whole line goes on over the next lines, cut between
                    // characters, rather than being clipped at the edge.
                    while (w > right - x && word.size() > 1) {
                        std::size_t cut = fittingPrefix(word, font, right - x);
                        std::string head = word.substr(0, cut);
                        words_.push_back({head, Rect{x, y, text::lineWidth(head, font), lineHeight}, run.link, font});
                        word.erase(0, cut);
                        w = text::lineWidth(word, font);
                        x = left;
                        y += lineHeight;
                    }
                    words_.push_back({word, Rect{x, y, w, lineHeight}, run.link, font});
                    lineEmpty = false;
                    x += w + (spaceAfter ? spaceWidth : 0);
                }
            }
            y += lineHeight + kBlockGap;
        }
        height_ = y + kMargin;
        setNeedsDisplay();
    }

    double height() const { return height_; }

    int linkAt(Point p) const {
        for (const auto& w : words_)
            if (w.link >= 0 && w.rect.inset(-2, -4).contains(p)) return w.link;
        return -1;
    }

    void drawRect(gfx::Context& context, const Rect&) override {
        for (const auto& w : words_) {
            const gfx::Color& color = w.link >= 0 ? linkColor() : gfx::Color::black();
            context.drawText(w.text, w.rect, w.font, color);
            if (w.link >= 0) {
                context.setFillColor(linkColor());
                context.fillRect(Rect{w.rect.x(), w.rect.maxY() - 2, w.rect.width(), 1});
            }
        }
    }

private:
    std::vector<Word> words_;
    double height_ = 0;
};

// One request's transfer: gathers the answer on the network thread and hands it to the view on
// the main queue, tagged with the load it belongs to.
class WebView::Loader : public net::ConnectionDelegate {
public:
    Loader(std::weak_ptr<WebView> view, std::uint64_t generation) : view_(std::move(view)), generation_(generation) {}

    void connectionDidReceiveResponse(net::Connection&, const net::Response& response) override {
        status_ = response.statusCode;
        mimeType_ = response.mimeType;
        finalUrl_ = response.url;
        location_ = response.headers.get("Location").value_or("");
        body_.clear();
    }
    void connectionDidReceiveData(net::Connection&, const std::uint8_t* data, std::size_t length) override {
        // A page beyond this is cut: the stand-in shows text, not archives.
        constexpr std::size_t kLimit = 4 * 1024 * 1024;
        if (body_.size() < kLimit) body_.append(reinterpret_cast<const char*>(data), std::min(length, kLimit - body_.size()));
    }
    void connectionDidFinishLoading(net::Connection&) override {
        core::DispatchQueue::main().async([view = view_, g = generation_, status = status_, location = location_,
                                           mime = mimeType_, body = std::move(body_), url = finalUrl_]() mutable {
            if (auto v = view.lock()) v->answered(g, status, std::move(location), std::move(mime), std::move(body), std::move(url));
        });
    }
    void connectionDidFailWithError(net::Connection&, const net::Error& error) override {
        core::DispatchQueue::main().async([view = view_, g = generation_, error] {
            if (auto v = view.lock()) v->failed(g, error);
        });
    }

    std::shared_ptr<net::Connection> connection;

private:
    std::weak_ptr<WebView> view_;
    std::uint64_t generation_;
    int status_ = 0;
    std::string location_, mimeType_, finalUrl_, body_;
};

// The engine's frames, drawn over the whole view; the view's touches and keys go to the page.
// It is a text input so that keys reach it as they reach any field: it holds one placeholder
// character, so a delete always has something before the caret to ask about.
class WebView::EngineSurface : public TextInput {
public:
    explicit EngineSurface(WebView& owner) : owner_(owner) {
        setText(" ");
        setBackgroundColor(gfx::Color::white());
    }

    void drawRect(gfx::Context& context, const Rect&) override {
        if (auto* page = owner_.engine_.get(); page && !page->frame().isNull())
            context.drawImage(page->frame(), Rect{0, 0, bounds().width(), bounds().height()});
        if (!owner_.failureText_.empty()) {
            context.setFillColor(gfx::Color::white());
            context.fillRect(bounds());
            context.drawText(owner_.failureText_, bounds().inset(kMargin, kMargin), gfx::Font("Helvetica", 14),
                             gfx::Color::black());
        }
    }

    void touchesBegan(const TouchSet& touches, const Event&) override {
        start_ = last_ = touches.front()->locationInView(this);
        dragged_ = false;
    }
    void touchesMoved(const TouchSet& touches, const Event&) override {
        Point p = touches.front()->locationInView(this);
        if (!dragged_ && std::hypot(p.x - start_.x, p.y - start_.y) < 6) return;
        dragged_ = true;
        // The page follows the finger: a drag up shows what is below.
        if (auto* page = owner_.engine_.get()) page->scroll(p.x, p.y, p.x - last_.x, p.y - last_.y);
        last_ = p;
    }
    void touchesEnded(const TouchSet& touches, const Event&) override {
        Point p = touches.front()->locationInView(this);
        auto* page = owner_.engine_.get();
        if (!page) return;
        if (dragged_) {
            page->scroll(p.x, p.y, 0, 0);  // the finger is lifted: the drag ends
            return;
        }
        owner_.gestureUnspent_ = true;
        page->click(p.x, p.y);
        // Keys go to the page while one of its fields has the focus, and the keyboard shows
        // for it; a tap elsewhere in the page puts the keyboard away.
        page->runScript("(function(e){return !!e && (e.tagName=='INPUT'||e.tagName=='TEXTAREA'||e.isContentEditable);})(document.activeElement)",
                        [weak = std::weak_ptr<core::Object>(shared_from_this())](std::string answer) {
                            auto self = std::static_pointer_cast<EngineSurface>(weak.lock());
                            if (!self) return;
                            if (answer == "true") self->becomeFirstResponder();
                            else self->resignFirstResponder();
                        });
    }
    void touchesCancelled(const TouchSet&, const Event&) override {
        // A drag taken away from the page still ends in it: the engine would hold the next
        // drag to the element this one scrolled.
        if (auto* page = owner_.engine_.get(); page && dragged_) page->scroll(last_.x, last_.y, 0, 0);
        dragged_ = false;
    }

    void returnKey() override {
        owner_.gestureUnspent_ = true;  // Return on a focused link follows it
        if (auto* page = owner_.engine_.get()) page->pressKey("Return");
    }

protected:
    bool shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) override {
        if (auto* page = owner_.engine_.get()) {
            if (!replacement.empty()) page->typeText(replacement);
            else if (range.length > 0) page->pressKey("BackSpace");
        }
        return false;
    }

private:
    WebView& owner_;
    Point start_, last_;
    bool dragged_ = false;
};

WebView::WebView() { init(); }
WebView::WebView(const Rect& frame) : ScrollView(frame) { init(); }

WebView::~WebView() {
    engine_.reset();
    cancelConnection();
}

bool WebView::startEngine() {
    if (!engineTried_) {
        engineTried_ = true;
        engine_ = web::EnginePage::create(*this, static_cast<int>(bounds().width()), static_cast<int>(bounds().height()),
                                          Screen::mainScreen().scale());
        if (engine_) {
            surface_ = std::make_shared<EngineSurface>(*this);
            setScrollEnabled(false);
            setNeedsLayout();
        }
    }
    return engine_ != nullptr;
}

const std::string& WebView::requestUrl() const {
    if (!engine_) return url_;
    engineUrl_ = engine_->url();
    if (engineUrl_.empty() || engineUrl_ == "about:blank") engineUrl_ = url_;
    return engineUrl_;
}
bool WebView::isLoading() const { return engine_ ? engine_->isLoading() : loading_; }
bool WebView::canGoBack() const { return engine_ ? engine_->canGoBack() : index_ > 0; }
bool WebView::canGoForward() const {
    return engine_ ? engine_->canGoForward() : index_ + 1 < static_cast<int>(history_.size());
}
std::string WebView::pageTitle() const { return engine_ ? engine_->title() : page_.title; }

namespace {
WebViewNavigationType fromEngine(web::NavigationType t) {
    switch (t) {
        case web::NavigationType::LinkClicked: return WebViewNavigationType::LinkClicked;
        case web::NavigationType::FormSubmitted: return WebViewNavigationType::FormSubmitted;
        case web::NavigationType::BackForward: return WebViewNavigationType::BackForward;
        case web::NavigationType::Reload: return WebViewNavigationType::Reload;
        case web::NavigationType::FormResubmitted: return WebViewNavigationType::FormResubmitted;
        default: return WebViewNavigationType::Other;
    }
}
}  // namespace

bool WebView::pageShouldNavigate(const std::string& url, web::NavigationType type, bool byGesture) {
    // The first navigation a gesture causes spends it, whether it goes to a page or outside.
    const bool spent = byGesture && std::exchange(gestureUnspent_, false);
    if (auto d = delegate())
        if (!d->webViewShouldStartLoadWithRequest(*this, url, fromEngine(type))) return false;
    // Only a followed link is weighed here; the page's other loads (frames, its first empty
    // document) are the engine's.
    if (type == web::NavigationType::LinkClicked && !isWebAddress(url) && url.rfind("about:", 0) != 0 &&
        url.rfind("data:", 0) != 0 && url.rfind("blob:", 0) != 0) {
        // Mail and telephone addresses go to the system, and only when the member asked: a
        // page's script may click links of its own as often as it likes.
        if (spent) openOutside(url);
        else if (!refusalLogged_) {
            // Once per page: a page may try a thousand times.
            refusalLogged_ = true;
            core::logWarning("web view: the page's own navigation to a " + url.substr(0, url.find(':')) +
                             " address was not handed on");
        }
        return false;
    }
    url_ = url;
    return true;
}

void WebView::openOutside(const std::string& url) {
    std::string number;
    if (url.size() > 4 && (url[0] | 0x20) == 't' && (url[1] | 0x20) == 'e' && (url[2] | 0x20) == 'l' && url[3] == ':')
        number = url.substr(4);
    if (number.rfind("//", 0) == 0) number.erase(0, 2);
    if (number.empty()) {
        Application::sharedApplication().openURL(url);
        return;
    }
    // A call costs the member money: it is placed only once the member says yes.
    struct CallPrompt : AlertViewDelegate {
        std::string url;
        void alertViewDidDismissWithButtonIndex(AlertView&, int index) override {
            if (index == 1) Application::sharedApplication().openURL(url);
        }
    };
    auto prompt = std::make_shared<CallPrompt>();
    prompt->url = url;
    callPrompt_ = prompt;
    std::string message = core::Strings::localized("CallPhone");
    if (auto at = message.find("%@"); at != std::string::npos) message.replace(at, 2, core::percentUnescape(number));
    auto alert = std::make_shared<AlertView>("", message, callPrompt_, core::Strings::localized("No"),
                                             std::vector<std::string>{core::Strings::localized("Yes")});
    alert->show();
}

void WebView::pageDidStart() {
    failureText_.clear();
    refusalLogged_ = false;
    if (surface_) surface_->setNeedsDisplay();
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

void WebView::pageDidFinish() {
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::pageDidFail(const std::string& domain, int code, const std::string& message) {
    core::Error error(domain, code, message);
    showFailure(error);
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::pageDidChange() {
    if (surface_) surface_->setNeedsDisplay();
}

void WebView::pageDidStop() {
    // The last frame would stay as if the page still ran; a reload or a new load starts it again.
    failureText_ = "This page stopped unexpectedly.";
    if (surface_) surface_->setNeedsDisplay();
}

void WebView::showFailure(const core::Error& error) {
    // A stop, or a load the delegate turned down, leaves what was shown.
    if ((error.domain() == core::kUrlErrorDomain && error.code() == core::UrlError::Cancelled) ||
        (error.domain() == kWebKitErrorDomain && error.code() == 102))
        return;
    std::string reason = error.localizedDescription();
    failureText_ = "This page could not be loaded." + (reason.empty() ? std::string() : "\n" + reason);
    if (engine_) {
        if (surface_) surface_->setNeedsDisplay();
        return;
    }
    HtmlPage page;
    page.title = "";
    page.blocks.push_back({HtmlPage::BlockStyle::Heading2, {{"This page could not be loaded.", -1}}});
    if (!reason.empty()) page.blocks.push_back({HtmlPage::BlockStyle::Paragraph, {{reason, -1}}});
    show(std::move(page));
}

void WebView::init() {
    setBackgroundColor(gfx::Color::white());
    pageView_ = std::make_shared<PageView>();
    pageView_->setBackgroundColor(std::nullopt);
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
        int link = pageView_->linkAt(g.locationInView(pageView_.get()));
        if (link >= 0) activateLink(link);
    });
    pageView_->addGestureRecognizer(tap);
}

void WebView::loadRequest(const std::string& url) {
    if (startEngine() && isWebAddress(url)) {
        engine_->load(url);
        return;
    }
    navigate({url, {}, false}, WebViewNavigationType::Other);
}

void WebView::loadHTMLStringBaseURL(const std::string& html, const std::string& baseUrl) {
    if (startEngine()) {
        engine_->loadHtml(html, baseUrl);
        return;
    }
    navigate({baseUrl, html, true}, WebViewNavigationType::Other);
}

void WebView::navigate(HistoryEntry entry, WebViewNavigationType type) {
    if (auto d = delegate())
        if (!d->webViewShouldStartLoadWithRequest(*this, entry.url, type)) return;
    cancelConnection();
    ++generation_;
    failureText_.clear();
    pendingType_ = type;
    redirects_ = 0;
    url_ = entry.url;
    loading_ = true;
    if (type != WebViewNavigationType::BackForward && type != WebViewNavigationType::Reload) {
        // A new page drops the pages one could go forward to.
        history_.resize(static_cast<std::size_t>(index_ + 1));
        history_.push_back(entry);
        index_ = static_cast<int>(history_.size()) - 1;
    }
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    if (entry.fromString) {
        // Shown on the next pass of the loop, as a page from the network would be.
        core::DispatchQueue::main().async([weak = weak_from_this(), g = generation_, html = entry.html] {
            auto view = std::static_pointer_cast<WebView>(weak.lock());
            if (!view || view->generation_ != g) return;
            view->show(HtmlPage::parse(html));
            view->finish();
        });
        return;
    }
    if (!isWebAddress(entry.url)) {
        failed(generation_, core::Error(core::kUrlErrorDomain, core::UrlError::UnsupportedUrl, "unsupported URL"));
        return;
    }
    startRequest(entry.url);
}

void WebView::startRequest(const std::string& url) {
    loader_ = std::make_shared<Loader>(std::static_pointer_cast<WebView>(shared_from_this()), generation_);
    net::Request request(url);
    request.setValueForHTTPHeaderField("text/html, text/plain;q=0.9, */*;q=0.5", "Accept");
    auto connection = net::Connection::create(request, loader_);
    connection->setFollowsRedirects(false);
    loader_->connection = connection;
    connection->start();
}

void WebView::answered(std::uint64_t generation, int status, std::string location, std::string mimeType,
                       std::string body, std::string finalUrl) {
    if (generation != generation_ || !loading_) return;
    loader_.reset();
    if (status >= 300 && status < 400 && !location.empty()) {
        std::string next = resolve(location, finalUrl.empty() ? url_ : finalUrl);
        if (++redirects_ > kMaximumRedirects) {
            failed(generation, core::Error(core::kUrlErrorDomain, -1007, "too many redirects"));
            return;
        }
        if (auto d = delegate())
            if (!d->webViewShouldStartLoadWithRequest(*this, next, WebViewNavigationType::Other)) {
                failed(generation, core::Error(kWebKitErrorDomain, 102, "Frame load interrupted"));
                return;
            }
        if (!isWebAddress(next)) {
            failed(generation, core::Error(core::kUrlErrorDomain, core::UrlError::UnsupportedUrl, "unsupported URL"));
            return;
        }
        url_ = next;
        if (index_ >= 0) history_[static_cast<std::size_t>(index_)].url = next;
        startRequest(next);
        return;
    }
    if (!finalUrl.empty()) {
        url_ = finalUrl;
        if (index_ >= 0) history_[static_cast<std::size_t>(index_)].url = finalUrl;
    }
    if (mimeType.empty() || mimeType == "text/html" || mimeType == "application/xhtml+xml") {
        show(HtmlPage::parse(body));
    } else if (mimeType.rfind("text/", 0) == 0 || mimeType == "application/json") {
        show(HtmlPage::fromPlainText(body));
    } else {
        HtmlPage page;
        page.blocks.push_back({HtmlPage::BlockStyle::Paragraph, {{"A file of type " + mimeType + " cannot be shown here.", -1}}});
        show(std::move(page));
    }
    finish();
}

void WebView::failed(std::uint64_t generation, const core::Error& error) {
    if (generation != generation_ || !loading_) return;
    cancelConnection();
    loading_ = false;
    showFailure(error);
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::show(HtmlPage page) {
    page_ = std::move(page);
    laidOutWidth_ = -1;
    setContentOffset(Point{0, 0});
    setNeedsLayout();
    layoutSubviews();
}

void WebView::finish() {
    loading_ = false;
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::cancelConnection() {
    if (loader_ && loader_->connection) loader_->connection->cancel();
    loader_.reset();
}

void WebView::goBack() {
    if (engine_) return engine_->goBack();
    if (!canGoBack()) return;
    --index_;
    navigate(history_[static_cast<std::size_t>(index_)], WebViewNavigationType::BackForward);
}

void WebView::goForward() {
    if (engine_) return engine_->goForward();
    if (!canGoForward()) return;
    ++index_;
    navigate(history_[static_cast<std::size_t>(index_)], WebViewNavigationType::BackForward);
}

void WebView::reload() {
    if (engine_) return engine_->reload();
    if (index_ < 0) return;
    navigate(history_[static_cast<std::size_t>(index_)], WebViewNavigationType::Reload);
}

void WebView::stopLoading() {
    if (engine_) {
        if (engine_->isLoading()) engine_->stop();
        return;
    }
    if (!loading_) return;
    ++generation_;
    cancelConnection();
    loading_ = false;
    if (auto d = delegate())
        d->webViewDidFailLoadWithError(*this, core::Error(core::kUrlErrorDomain, core::UrlError::Cancelled, "cancelled"));
}

void WebView::activateLink(int index) {
    if (index < 0 || index >= static_cast<int>(page_.links.size())) return;
    const std::string& href = page_.links[static_cast<std::size_t>(index)].href;
    if (href.empty() || href[0] == '#') return;  // a place on this page: nothing to load
    std::string target = resolve(href, url_);
    if (isWebAddress(target)) {
        navigate({target, {}, false}, WebViewNavigationType::LinkClicked);
        return;
    }
    // Mail and telephone addresses go to the system, when the delegate lets them.
    if (auto d = delegate())
        if (!d->webViewShouldStartLoadWithRequest(*this, target, WebViewNavigationType::LinkClicked)) return;
    openOutside(target);
}

int WebView::linkAtPoint(Point p) const {
    Point inPage{p.x - pageView_->frame().x(), p.y - pageView_->frame().y()};
    return pageView_->linkAt(inPage);
}

void WebView::boundsSizeDidChange(Size oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    // The engine is told at once rather than at the next layout: it draws in its own time, and a
    // view laid out only when it is shown would show a frame of its old size stretched.
    if (engine_)
        engine_->resize(static_cast<int>(bounds().width()), static_cast<int>(bounds().height()), Screen::mainScreen().scale());
}

void WebView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (engine_) {
        if (!surface_->superview()) addSubview(surface_);
        if (pageView_->superview()) pageView_->removeFromSuperview();
        setContentOffset(Point{0, 0});
        surface_->setFrame(Rect{0, 0, bounds().width(), bounds().height()});
        setContentSize(bounds().size);
        engine_->resize(static_cast<int>(bounds().width()), static_cast<int>(bounds().height()), Screen::mainScreen().scale());
        return;
    }
    // Added here rather than at construction, when the view is not yet shared.
    if (!pageView_->superview()) addSubview(pageView_);
    const double width = bounds().width();
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    pageView_->layOut(page_, width);
    const double height = std::max(pageView_->height(), bounds().height());
    pageView_->setFrame(Rect{0, 0, width, height});
    setContentSize(Size{width, pageView_->height()});
}

}  // namespace ui
