#include "platform/ui/SearchDisplayController.h"

#include <algorithm>

#include "platform/ui/ScrollView.h"

namespace ui {

namespace {

// The scroll view the bar scrolls with (a list whose header it is), if any, below the host.
std::shared_ptr<ScrollView> scrollerOfBar(const SearchBar& bar, const View* host) {
    for (auto v = bar.superview(); v && v.get() != host; v = v->superview())
        if (auto scroller = std::dynamic_pointer_cast<ScrollView>(v)) return scroller;
    return nullptr;
}

}  // namespace

std::shared_ptr<SearchDisplayController> SearchDisplayController::initWithSearchBarContentsController(
    const SearchBarPtr& bar, const ViewControllerPtr& contents) {
    auto sdc = std::shared_ptr<SearchDisplayController>(new SearchDisplayController());
    setUp(sdc, bar, contents);
    return sdc;
}

void SearchDisplayController::setUp(const std::shared_ptr<SearchDisplayController>& sdc, const SearchBarPtr& bar,
                                    const ViewControllerPtr& contents) {
    sdc->bar_ = bar ? bar : std::make_shared<SearchBar>();
    sdc->contents_ = contents;
    sdc->results_ = std::make_shared<TableView>();
    sdc->bar_->setListener(std::static_pointer_cast<SearchBarDelegate>(sdc));
}

void SearchDisplayController::setActiveAnimated(bool active, bool animated) {
    if (active == active_) return;
    auto d = delegate();
    if (active) {
        if (d) d->searchDisplayControllerWillBeginSearch(*this);
        active_ = true;
        bar_->setShowsCancelButtonAnimated(true, animated);
        pinBar(true);
        showResults(!bar_->text().empty());
        if (d) d->searchDisplayControllerDidBeginSearch(*this);
    } else {
        if (d) d->searchDisplayControllerWillEndSearch(*this);
        active_ = false;
        bar_->setText("");
        bar_->textField()->resignFirstResponder();
        bar_->setShowsCancelButtonAnimated(false, animated);
        showResults(false);
        pinBar(false);
        if (d) d->searchDisplayControllerDidEndSearch(*this);
    }
}

void SearchDisplayController::searchBarTextDidChange(SearchBar&, const std::string& text) {
    if (!active_) setActiveAnimated(true, false);
    auto d = delegate();
    if (!d || d->searchDisplayControllerShouldReloadTableForSearchString(*this, text)) results_->reloadData();
    showResults(!text.empty());
}

// While searching, the bar stays where the query can be seen and cleared: a list that carries
// it as its header is brought to its top and holds still until the search ends.
void SearchDisplayController::pinBar(bool pin) {
    auto contents = contents_.lock();
    auto scroller = contents && contents->isViewLoaded() ? scrollerOfBar(*bar_, contents->view().get()) : nullptr;
    if (pin) {
        if (!scroller) return;
        pinned_ = scroller;
        pinnedScrollEnabled_ = scroller->isScrollEnabled();
        const Rect inList = bar_->convertRectToView(bar_->bounds(), scroller.get());
        const double top = inList.y() - scroller->contentInset().top;
        if (scroller->contentOffset().y > top || scroller->contentOffset().y < -scroller->contentInset().top)
            scroller->setContentOffset({scroller->contentOffset().x, top});
        scroller->setScrollEnabled(false);
        return;
    }
    if (auto held = pinned_.lock()) held->setScrollEnabled(pinnedScrollEnabled_);
    pinned_.reset();
}

void SearchDisplayController::showResults(bool show) {
    auto contents = contents_.lock();
    if (!show || !contents) {
        results_->removeFromSuperview();
        return;
    }
    auto host = contents->view();
    // Under the bar wherever it lies in the contents' view (its own subview, a list's header,
    // below a pane's header), so the query stays in sight; over the whole view when the bar
    // is elsewhere.
    const Rect b = host->bounds();
    double top = b.y();
    if (bar_->isDescendantOfView(host.get())) {
        if (auto scroller = scrollerOfBar(*bar_, host.get())) scroller->layoutIfNeeded();
        top = std::clamp(bar_->convertRectToView(bar_->bounds(), host.get()).maxY(), b.y(), b.maxY());
    }
    results_->setFrame({b.x(), top, b.width(), b.maxY() - top});
    results_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (results_->superview() != host) host->addSubview(results_);
}

}  // namespace ui
