#pragma once
// The documents of one owner (a member, or a group as its negated id): pages of 50 asked of
// the service by the screen itself, a local search over the loaded documents (also through
// transliteration), deletion by the owner or a group's administrator, and on the member's own
// list the upload of a picture from the camera or the library as a new document. A row opens
// the document in the in-app browser; with a delegate it is handed to the delegate and the
// member returns to the delegate's screen. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorValue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/TabletDeleteMenu.h"

class DocsViewControllerDelegate {
public:
    virtual ~DocsViewControllerDelegate() = default;
    virtual void didSelectDoc(const std::shared_ptr<TamorDocument>& doc) = 0;
};

// A document row: preview, title and "Document - PDF, 120.4 KB".
class DocsViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "DocsViewCell";
    DocsViewCell();
    std::shared_ptr<ui::ImageView> docPreview;
    std::shared_ptr<ui::Label> docTitle;
    std::shared_ptr<ui::Label> docDescription;
};

class DocsViewController : public CContainerViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::SearchBarDelegate,
                           public ui::ActionSheetDelegate,
                           public ui::ImagePickerControllerDelegate {
public:
    static constexpr int kPageCount = 50;
    static constexpr double kRowHeight = 50;
    static constexpr const char* kPreviewFilter = "4_40_41_aspfill";
    static constexpr const char* kFilePart = "file";
    // After a failed page the paging row waits this long before it asks again.
    static constexpr double kRetryDelay = 3;

    // Asks for the first page at once.
    static std::shared_ptr<DocsViewController> initWithOwnerId(const TamorValue& ownerId);
    ~DocsViewController() override;

    TamorValue ownerId;
    std::string guid;
    std::vector<std::shared_ptr<TamorDocument>> getDocsArray;
    std::map<std::string, std::shared_ptr<TamorDocument>> getDocsDict;
    std::vector<std::shared_ptr<TamorDocument>> searchResults;
    bool loading = false;
    bool endReached = false;
    double getDocsUpdateTime = 0;
    bool isAdmin = false;
    std::weak_ptr<DocsViewControllerDelegate> delegate;
    // The delegate's screen, where a pick returns to.
    std::weak_ptr<ui::ViewController> delegateScreen;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::Button> PlusButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    // The tablet's long-press delete menu over the deletable rows.
    TabletDeleteMenu deleteMenu;
    std::shared_ptr<ui::ImagePickerController> picker;
    // The picture being uploaded, until the upload chain ends.
    std::optional<std::string> uploadingFile;

    // "1023 B", "1.0 KB", "1048.6 KB", "1.1 GB": thresholds in powers of two, divisors in powers
    // of ten, in single precision.
    static std::string sizeText(std::uint64_t bytes);
    // "Document - PDF, 120.4 KB".
    static std::string descriptionText(const TamorDocument& doc);

    bool searching() const { return !searchText_.empty(); }
    bool isOwnList() const;
    bool canDelete() const { return isOwnList() || isAdmin; }
    std::vector<std::shared_ptr<TamorDocument>> filter(const std::string& text) const;
    void setSearchText(const std::string& text);
    void loadDocsForUidWithOffsetAndCount(const TamorValue& owner, int offset, int count);
    void deleteDocForOidAndDid(const TamorValue& oid, const TamorValue& did);
    void selectDoc(const std::shared_ptr<TamorDocument>& doc);
    void deleteRow(int row);
    void BackButtonPressed();
    void PlusButtonPressed();
    // The picture the member picked goes up as a new document.
    void uploadImage(const gfx::Image& image);
    // Puts the picker away: its popover on the tablet, its modal presentation on the phone.
    void closePicker();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath& ip) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { setSearchText(text); }
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override;

private:
    DocsViewController() = default;
    static std::string keyOf(const TamorDocument& doc);
    void pageDidAnswer(int offset, const std::shared_ptr<TamorRequest>& request);
    void pageDidFail();
    void uploadEnded();
    void removedElsewhere(const core::Notification& n);
    void reload();

    std::string searchText_;
    double retryAfter_ = 0;  // the run loop's time before which no page is asked again
};
