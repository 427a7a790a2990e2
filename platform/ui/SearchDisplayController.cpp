#include "platform/ui/SearchDisplayController.h"

namespace ui {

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
        showResults(!bar_->text().empty());
        if (d) d->searchDisplayControllerDidBeginSearch(*this);
    } else {
        if (d) d->searchDisplayControllerWillEndSearch(*this);
        active_ = false;
        bar_->setText("");
        bar_->textField()->resignFirstResponder();
        bar_->setShowsCancelButtonAnimated(false, animated);
        showResults(false);
        if (d) d->searchDisplayControllerDidEndSearch(*this);
    }
}

void SearchDisplayController::searchBarTextDidChange(SearchBar&, const std::string& text) {
    if (!active_) setActiveAnimated(true, false);
    auto d = delegate();
    if (!d || d->searchDisplayControllerShouldReloadTableForSearchString(*this, text)) results_->reloadData();
    showResults(!text.empty());
}

void SearchDisplayController::showResults(bool show) {
    auto contents = contents_.lock();
    if (!show || !contents) {
        results_->removeFromSuperview();
        return;
    }
    auto host = contents->view();
    // Under the bar when the bar is in the contents' view, else over the whole view.
    Rect b = host->bounds();
    Rect barFrame = bar_->superview() == host ? bar_->frame() : Rect{b.origin, {b.width(), 0}};
    results_->setFrame({b.x(), barFrame.maxY(), b.width(), std::max(0.0, b.maxY() - barFrame.maxY())});
    if (results_->superview() != host) host->addSubview(results_);
}

}  // namespace ui
