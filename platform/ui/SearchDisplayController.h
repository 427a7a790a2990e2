#pragma once
// Runs a search over a contents controller: while the search bar is active and holds text, a
// results table covers the contents' view below the bar and is reloaded as the text changes
// (when the delegate agrees); a list that carries the bar as its header is held at its top
// meanwhile, so the bar stays in sight. Cancel clears the text and ends the search.
#include <memory>
#include <string>

#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

class SearchDisplayController;

class SearchDisplayDelegate {
public:
    virtual ~SearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerWillEndSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidEndSearch(SearchDisplayController&) {}
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController&, const std::string&) {
        return true;
    }
};

class SearchDisplayController : public core::Object, public SearchBarDelegate {
public:
    // The contents controller is not kept alive by the display controller.
    static std::shared_ptr<SearchDisplayController> initWithSearchBarContentsController(
        const SearchBarPtr& bar, const ViewControllerPtr& contents);

    const SearchBarPtr& searchBar() const { return bar_; }
    ViewControllerPtr searchContentsController() const { return contents_.lock(); }
    const TableViewPtr& searchResultsTableView() const { return results_; }
    void setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> ds) { results_->setDataSource(std::move(ds)); }
    void setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> d) { results_->setDelegate(std::move(d)); }
    std::shared_ptr<SearchDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchDisplayDelegate> d) { delegate_ = std::move(d); }

    bool isActive() const { return active_; }
    // Subclasses may refine how activation looks.
    virtual void setActiveAnimated(bool active, bool animated);
    void setActive(bool active) { setActiveAnimated(active, false); }
    // Whether the results table is over the contents now.
    bool isShowingResults() const { return results_->superview() != nullptr; }

    void searchBarTextDidBeginEditing(SearchBar&) override { setActiveAnimated(true, true); }
    void searchBarTextDidChange(SearchBar&, const std::string& text) override;
    void searchBarCancelButtonClicked(SearchBar&) override { setActiveAnimated(false, true); }

protected:
    SearchDisplayController() = default;
    // What initWithSearchBarContentsController does to a new controller (for subclasses' own
    // makers).
    static void setUp(const std::shared_ptr<SearchDisplayController>& sdc, const SearchBarPtr& bar,
                      const ViewControllerPtr& contents);

private:
    void showResults(bool show);
    void pinBar(bool pin);
    SearchBarPtr bar_;
    std::weak_ptr<ViewController> contents_;
    TableViewPtr results_;
    std::weak_ptr<SearchDisplayDelegate> delegate_;
    bool active_ = false;
    std::weak_ptr<ScrollView> pinned_;
    bool pinnedScrollEnabled_ = true;
};

using SearchDisplayControllerPtr = std::shared_ptr<SearchDisplayController>;

}  // namespace ui
