#include "media/DocsViewController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/DocsMethods.h"
#include "SDK/util/TamorUtilities.h"
#include "media/ListPagingCell.h"
#include "media/ListScreen.h"
#include "media/ListSearch.h"
#include "media/MediaController.h"
#include "media/MediaListNotifications.h"
#include "media/PickerReturn.h"
#include "messaging/LinkScreens.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "views/ImagePickerSource.h"
#include "views/LoadingView.h"
#include "views/TamorImageLoader.h"

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

DocsViewCell::DocsViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    auto white = std::make_shared<ui::View>(bounds());
    white->setBackgroundColor(gfx::Color::white());
    setBackgroundView(white);
    contentView()->setBackgroundColor(gfx::Color::white());
    docPreview = std::make_shared<ui::ImageView>(ui::Rect{6, 5, 40, 41});
    docPreview->setContentMode(ui::ContentMode::ScaleAspectFill);
    docTitle = std::make_shared<ui::Label>(ui::Rect{54, 6, 256, 20});
    docTitle->setFont(gfx::Font("Helvetica-Bold", 15));
    docTitle->setBackgroundColor(gfx::Color::clear());
    docTitle->setHighlightedTextColor(gfx::Color::white());
    docTitle->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    docDescription = std::make_shared<ui::Label>(ui::Rect{54, 26, 256, 18});
    docDescription->setFont(gfx::Font("Helvetica", 13));
    docDescription->setTextColor(gfx::Color::rgb255(119, 126, 137));
    docDescription->setBackgroundColor(gfx::Color::clear());
    docDescription->setHighlightedTextColor(gfx::Color::white());
    docDescription->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 49, 568, 1});
    line->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{docPreview, docTitle, docDescription, line})
        contentView()->addSubview(v);
    textLabel()->setHidden(true);
}

std::string DocsViewController::sizeText(std::uint64_t size) {
    char text[48];
    if (size < 1024ULL) std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(size));
    else if (size < 1048576ULL) std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(static_cast<float>(size) / 1000.0f));
    else if (size < 1073741824ULL) std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(static_cast<float>(size) / 1000000.0f));
    else std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(static_cast<float>(size) / 1000000000.0f));
    return text;
}

std::string DocsViewController::descriptionText(const TamorDocument& doc) {
    const std::int64_t size = doc.size.toInt64();
    return core::Strings::localized("doc") + " - " + upper(doc.ext.toString()) + ", " +
           sizeText(size < 0 ? 0 : static_cast<std::uint64_t>(size));
}

std::shared_ptr<DocsViewController> DocsViewController::initWithOwnerId(const TamorValue& ownerId) {
    std::shared_ptr<DocsViewController> screen(new DocsViewController());
    screen->setContentSizeForViewInPopover({480, 480});
    screen->ownerId = ownerId;
    screen->guid = TamorUtilities::generateGUID();
    std::weak_ptr<DocsViewController> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kDocumentDidDeleted, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->removedElsewhere(n);
    });
    screen->loading = true;
    screen->loadDocsForUidWithOffsetAndCount(ownerId, 0, kPageCount);
    return screen;
}

DocsViewController::~DocsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    list_screen::detach(table.get(), searchBar.get());
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

std::string DocsViewController::keyOf(const TamorDocument& doc) { return doc.owner_id.toString() + "_" + doc.did.toString(); }

bool DocsViewController::isOwnList() const {
    return !ownerId.empty() && ownerId.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
}

void DocsViewController::reload() {
    if (table) table->reloadData();
}

// --- Pages

void DocsViewController::loadDocsForUidWithOffsetAndCount(const TamorValue& owner, int offset, int count) {
    auto request = std::make_shared<docs_get_req>();
    request->oid = owner.json();
    request->offset = offset;
    request->count = count;
    std::weak_ptr<DocsViewController> weak = std::static_pointer_cast<DocsViewController>(shared_from_this());
    request->setDidFinishBlock([weak, offset](const std::shared_ptr<TamorRequest>& r) {
        if (auto s = weak.lock()) s->pageDidAnswer(offset, r);
    });
    request->setDidFailedBlock([weak](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        if (auto s = weak.lock()) s->pageDidFail();
    });
    auto api = TamorAPIController::Instance();
    api->bindRequestToGuid(request, guid);
    api->sendRequest(request);
}

void DocsViewController::pageDidAnswer(int offset, const std::shared_ptr<TamorRequest>& request) {
    loading = false;
    auto res = request->responseAs<docs_get_res>();
    if (res && res->isSuccess()) {
        if (offset == 0) {
            getDocsUpdateTime = core::Clock::now();
            getDocsDict.clear();
            getDocsArray.clear();
            endReached = false;
        }
        std::size_t added = 0;
        if (res->documents)
            for (const auto& doc : *res->documents) {
                if (!doc || !getDocsDict.emplace(keyOf(*doc), doc).second) continue;
                getDocsArray.push_back(doc);
                ++added;
            }
        if (added == 0) endReached = true;
        if (searching()) searchResults = filter(searchText_);
    } else {
        // A service error is a failed page: the list stays, and the next try waits.
        return pageDidFail();
    }
    reload();
    if (table && pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, getDocsUpdateTime);
}

void DocsViewController::pageDidFail() {
    loading = false;
    // The paging row asks again only after a pause, so that a service that keeps failing is
    // not asked in a tight loop while the row stays on screen.
    retryAfter_ = core::RunLoop::main().now() + kRetryDelay;
    std::weak_ptr<DocsViewController> weak = std::static_pointer_cast<DocsViewController>(shared_from_this());
    core::RunLoop::main().addTimer(kRetryDelay, 0, [weak] {
        if (auto s = weak.lock()) s->reload();
    });
    reload();
    if (table && pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, getDocsUpdateTime);
}

// --- Search

std::vector<std::shared_ptr<TamorDocument>> DocsViewController::filter(const std::string& text) const {
    std::vector<std::shared_ptr<TamorDocument>> out;
    ListSearch search(text);
    if (search.empty()) return out;
    for (const auto& doc : getDocsArray)
        if (search.matches(doc->title.toString())) out.push_back(doc);
    return out;
}

void DocsViewController::setSearchText(const std::string& text) {
    searchText_ = text;
    if (text.empty()) searchResults.clear();
    else searchResults = filter(text);
    reload();
}

void DocsViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.textField()->resignFirstResponder(); }

void DocsViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    list_screen::clearSearch(bar);
    setSearchText("");
}

// --- Opening, picking, deleting

void DocsViewController::selectDoc(const std::shared_ptr<TamorDocument>& doc) {
    if (!doc) return;
    if (auto picker = delegate.lock()) {
        picker->didSelectDoc(doc);
        returnToDelegateScreen(*this, delegateScreen.lock());
        return;
    }
    if (auto screens = LinkScreens::shared()) screens->showBrowser(doc->url.toString(), view());
}

void DocsViewController::deleteDocForOidAndDid(const TamorValue& oid, const TamorValue& did) {
    auto request = std::make_shared<docs_delete_req>();
    request->oid = oid.json();
    request->did = did.json();
    TamorAPIController::Instance()->sendRequest(request);
}

void DocsViewController::deleteRow(int row) {
    if (!canDelete() || searching() || row < 0 || row >= static_cast<int>(getDocsArray.size())) return;
    auto doc = getDocsArray[static_cast<std::size_t>(row)];
    deleteDocForOidAndDid(doc->owner_id, doc->did);
    getDocsDict.erase(keyOf(*doc));
    getDocsArray.erase(getDocsArray.begin() + row);
    if (table) {
        table->beginUpdates();
        table->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{0, static_cast<int>(getDocsArray.size()) + 1}},
                                                      ui::TableViewRowAnimation::None);
        table->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{0, row}}, ui::TableViewRowAnimation::None);
        table->endUpdates();
    }
    core::NotificationCenter::defaultCenter().post(kDocumentDidDeleted, doc);
}

void DocsViewController::removedElsewhere(const core::Notification& n) {
    auto doc = n.objectAs<TamorDocument>();
    if (!doc) return;
    auto it = getDocsDict.find(keyOf(*doc));
    if (it == getDocsDict.end() || it->second == doc) return;
    auto held = it->second;
    getDocsDict.erase(it);
    std::erase(getDocsArray, held);
    std::erase(searchResults, held);
    reload();
}

void DocsViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- Upload

void DocsViewController::PlusButtonPressed() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<DocsViewController>(self()), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("FromCamera"), core::Strings::localized("FromLibrary")});
    sheet->setTag(1);
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera)) {
        // Without a camera the library is the only choice: no question asked.
        actionSheetDidDismissWithButtonIndex(*sheet, 1);
        return;
    }
    if (core::Device::isTablet() && !navigationController()) sheet->showFromRectInViewAnimated(PlusButton->frame(), view(), true);
    else sheet->showInView(view());
}

void DocsViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    if (sheet.tag() != 1) return;
    const auto source = imagePickerSourceForButton(index);
    if (!source) return;
    picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(*source);
    picker->setDelegate(std::static_pointer_cast<DocsViewController>(self()));
    if (core::Device::isTablet()) {
        // A pane has no navigation controller to present from: the picker opens in a popover
        // at the upload button.
        const ui::Rect at = PlusButton->superview() ? PlusButton->superview()->convertRectToView(PlusButton->frame(), view().get())
                                                    : PlusButton->frame();
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(picker, {320, 480}, at, view());
        return;
    }
    if (auto navigation = navigationController()) navigation->presentViewControllerAnimatedCompletion(picker, true);
}

void DocsViewController::closePicker() {
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    if (picker && picker->presentingViewController()) picker->presentingViewController()->dismissViewControllerAnimatedCompletion(true);
    picker.reset();
}

void DocsViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                                            const ui::ImagePickerMediaInfo& info) {
    closePicker();
    uploadImage(info.originalImage);
    if (isViewLoaded()) viewWillAppear(false);
}

void DocsViewController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    closePicker();
    if (isViewLoaded()) viewWillAppear(false);
}

void DocsViewController::uploadImage(const gfx::Image& image) {
    std::string error;
    const std::string bytes = image.encodePNG(&error);
    const std::string path = MainViewController::defaultDocumentsPath() + "/" + TamorUtilities::generateGUID() + ".png";
    if (bytes.empty() || core::writeFileAtomically(path, bytes, 0600)) {
        core::logWarning("documents: the picked picture could not be written: " + error);
        return;
    }
    uploadingFile = path;
    LoadingView::sharedLoadingView()->show();
    // The chain is not bound to the screen: it runs to its end even when the screen closes.
    std::weak_ptr<DocsViewController> weak = std::static_pointer_cast<DocsViewController>(shared_from_this());
    auto server = std::make_shared<docs_getUploadServer_req>();
    server->setDidFinishBlock([weak, path](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<docs_getUploadServer_res>();
        const std::string url = answer ? answer->upload_url.toString() : std::string();
        auto fail = [weak, path] {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            LoadingView::sharedLoadingView()->hide();
            if (auto s = weak.lock()) s->uploadingFile.reset();
        };
        if (url.empty()) return fail();
        MediaController::sharedController()->transfer(
            url, kFilePart, path,
            [weak, path, fail](std::optional<core::Json> json) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
                const core::Json* file = json ? core::jsonFind(*json, "file") : nullptr;
                if (!file || !file->is_string()) return fail();
                auto save = std::make_shared<docs_save_req>();
                save->file = *file;
                save->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
                    LoadingView::sharedLoadingView()->hide();
                    auto s = weak.lock();
                    if (!s) return;
                    s->uploadingFile.reset();
                    auto saved = r->responseAs<docs_save_res>();
                    if (!saved || !saved->document) return;
                    if (s->getDocsDict.emplace(keyOf(*saved->document), saved->document).second)
                        s->getDocsArray.insert(s->getDocsArray.begin(), saved->document);
                    if (s->searching()) s->searchResults = s->filter(s->searchText_);
                    s->reload();
                });
                save->setDidFailedBlock([fail](const std::shared_ptr<TamorRequest>&, const core::Error&) { fail(); });
                TamorAPIController::Instance()->sendRequest(save);
            },
            [](std::int64_t sent, std::int64_t expected) {
                if (expected > 0) LoadingView::sharedLoadingView()->setProgress(static_cast<double>(sent) / expected);
            });
    });
    server->setDidFailedBlock([weak, path](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        LoadingView::sharedLoadingView()->hide();
        if (auto s = weak.lock()) s->uploadingFile.reset();
    });
    TamorAPIController::Instance()->sendRequest(server);
}

// --- View

void DocsViewController::loadView() {
    table = list_screen::loadTableView(*this);
    std::weak_ptr<DocsViewController> weak = std::static_pointer_cast<DocsViewController>(self());
    BackButton = list_screen::headerButton(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    PlusButton = list_screen::headerButton("+", header_button::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->PlusButtonPressed();
    });
}

void DocsViewController::viewDidLoad() {
    if (core::Device::isTablet() && !delegate.expired()) setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<DocsViewController>(self());
    table->setDataSource(me);
    table->setDelegate(me);
    searchBar = list_screen::searchHeader(*table, me);
    searchBar->setExclusiveTouch(true);
    table->setBounces(true);
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -200, searchBar->bounds().width(), 201});
    backdrop->setBackgroundColor(gfx::Color::rgb255(232, 237, 243));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->insertSubviewAtIndex(backdrop, 0);
    pullToRefreshView = list_screen::pullToRefresh(*table);
    table->reloadData();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void DocsViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    list_screen::showBackButton(*this, BackButton);
    const bool upload = isOwnList() && delegate.expired();
    setRightBarButtonItemAnimated(upload ? std::make_shared<ui::BarButtonItem>(PlusButton) : nullptr, false);
    navigationItem()->setHidesBackButton(true);
    setTitleHeader(core::Strings::localized("Documents"));
    list_screen::layoutHeaderButtons(BackButton.get(), PlusButton.get());
    if (core::Device::isTablet() && headerBar()) {
        const double top = withoutOffset() ? 44 : 40;
        table->setFrame({0, top, view()->bounds().width(), view()->bounds().height() - top});
    }
    table->reloadData();
}

// --- Table

int DocsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    // Any reload closes the tablet's delete menu.
    deleteMenu.cancelEditing();
    return searching() ? static_cast<int>(searchResults.size()) : static_cast<int>(getDocsArray.size()) + 1;
}

ui::TableViewCellPtr DocsViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto& source = searching() ? searchResults : getDocsArray;
    if (ip.row >= static_cast<int>(source.size())) {
        auto cell = ListPagingCell::dequeue(t);
        if (!endReached || loading) {
            cell->showSpinner();
            if (!loading && core::RunLoop::main().now() >= retryAfter_) {
                loading = true;
                loadDocsForUidWithOffsetAndCount(ownerId, static_cast<int>(getDocsArray.size()), kPageCount);
            }
        } else {
            cell->showCount(static_cast<int>(getDocsArray.size()), "No document", "1 document", "2 document", "3 document");
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<DocsViewCell>(t.dequeueReusableCellWithIdentifier(DocsViewCell::kIdentifier));
    if (!cell) {
        cell = std::make_shared<DocsViewCell>();
        deleteMenu.attachToCell(*cell);
    }
    const auto& doc = source[static_cast<std::size_t>(ip.row)];
    cell->docTitle->setText(doc->title.toString());
    cell->docDescription->setText(descriptionText(*doc));
    const std::string thumb = doc->thumb_s.toString();
    if (thumb.empty()) {
        TamorImageLoader::Instance()->cancelLoadingForImageView(cell->docPreview);
        cell->docPreview->setImage(gfx::Image::named("attach_doc"));
    } else {
        auto loader = TamorImageLoader::Instance();
        gfx::Image image = loader->getImageFromMemoryForImageViewAndFilterCancel(thumb, cell->docPreview, kPreviewFilter, true);
        if (!image.isNull()) {
            cell->docPreview->setImage(image);
        } else {
            cell->docPreview->setImage(gfx::Image::named("attach_doc"));
            loader->loadImageAndImageViewAndFilterCancel(thumb, cell->docPreview, kPreviewFilter, true);
        }
    }
    return cell;
}

bool DocsViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return canDelete() && !searching() && ip.row < static_cast<int>(getDocsArray.size());
}

ui::TableViewCellEditingStyle DocsViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView& t,
                                                                                         const ui::IndexPath& ip) {
    return tableViewCanEditRowAtIndexPath(t, ip) ? ui::TableViewCellEditingStyle::Delete
                                                 : ui::TableViewCellEditingStyle::None;
}

void DocsViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                                     const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Delete) deleteRow(ip.row);
}

void DocsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    const auto& source = searching() ? searchResults : getDocsArray;
    if (ip.row < 0 || ip.row >= static_cast<int>(source.size())) return;
    selectDoc(source[static_cast<std::size_t>(ip.row)]);
}

// --- Pull to refresh

void DocsViewController::scrollViewDidScroll(ui::ScrollView& s) {
    if (pullToRefreshView) pullToRefreshView->scrollViewDidScroll(s);
}

void DocsViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (searchBar) searchBar->textField()->resignFirstResponder();
    if (pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(getDocsUpdateTime);
}

void DocsViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& s, bool) {
    if (!pullToRefreshView || !pullToRefreshView->scrollViewDidEndDragging(s)) return;
    loading = true;
    retryAfter_ = 0;
    loadDocsForUidWithOffsetAndCount(ownerId, 0, kPageCount);
}
