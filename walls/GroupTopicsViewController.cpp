#include "walls/GroupTopicsViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/BoardMethods.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "people/PeopleHeader.h"
#include "people/PersonRow.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/AvatarURL.h"
#include "views/RelativeTime.h"
#include "walls/BoardRows.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"
#include "walls/TopicCommentsViewController.h"
#include "walls/TopicCreateViewController.h"
#include "walls/TopicViewCell.h"

std::shared_ptr<GroupTopicsViewController> GroupTopicsViewController::initWithGid(const std::shared_ptr<TamorGroup>& group) {
    auto screen = std::shared_ptr<GroupTopicsViewController>(new GroupTopicsViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->gid = group;
    std::weak_ptr<GroupTopicsViewController> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kGroupTopicsDidFinishLoading,
                                                          [weak](const core::Notification& n) {
                                                              if (auto s = weak.lock()) s->groupTopicsDidFinishLoading(n);
                                                          });
    screen->requestPage(0);
    screen->setContentSizeForViewInPopover({480, 480});
    return screen;
}

GroupTopicsViewController::~GroupTopicsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

void GroupTopicsViewController::requestPage(int offset) {
    loading = true;
    updateLoadingView();
    if (!gid) return;
    if (auto request = GroupsController::sharedController()->loadGroupTopicsForGidWithOffsetAndCount(gid->gid.toInt64(), offset, kPage))
        TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void GroupTopicsViewController::updateLoadingView() {
    if (table) table->setTableFooterView(loading ? loadingView : nullptr);
}

bool GroupTopicsViewController::canDeleteTopic(const TamorTopic& topic) const {
    return topic.created_by.toInt64() == board_rows::signedInMember() || (gid && gid->is_admin.toInt64() != 0);
}

// --- View

void GroupTopicsViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<GroupTopicsViewController>(shared_from_this());
    std::weak_ptr<GroupTopicsViewController> weak = me;
    const ui::Rect b = view()->bounds();
    view()->setBackgroundColor(gfx::Color::rgb255(242, 244, 247));
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, b.width(), b.height()});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(table);
    loadingView = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 44});
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    spinner->setFrame({150, 12, 20, 20});
    spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    spinner->startAnimating();
    loadingView->addSubview(spinner);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    plusButton = people_header::button("", people_header::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->plusButtonPressed();
    });
    plusButton->setImageForState(gfx::Image::named("plus_white"), ui::ControlStateNormal);
    plusButton->setFrame({0, 0, 40, 30});
}

void GroupTopicsViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized("Topics"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->setFrame({0, -60, view()->bounds().width(), 60});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->addSubview(pullToRefreshView);
    table->setBounces(true);
    updateLoadingView();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    // An answer that came before the view keeps its add button.
    if (plusShown_) {
        plusShown_ = false;
        setPlusButtonShown(true);
    }
}

void GroupTopicsViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
    table->reloadData();
}

unsigned GroupTopicsViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void GroupTopicsViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        const bool phoneLandscape = people_header::landscapePhone(o);
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        people_header::layoutButton(*plusButton, people_header::Kind::Plain, o);
        ui::Rect footer = loadingView->frame();
        footer.size.width = phoneLandscape ? ui::Screen::mainScreen().bounds().height() : 320;
        loadingView->setFrame(footer);
        board_rows::placeListUnderTabletHeader(*table, *view());
    });
}

void GroupTopicsViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

void GroupTopicsViewController::setPlusButtonShown(bool shown) {
    if (shown == plusShown_) return;
    plusShown_ = shown;
    if (!isViewLoaded()) return;
    if (shown) {
        setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(plusButton), true);
    } else {
        setRightBarButtonItemAnimated(nullptr, true);
    }
}

void GroupTopicsViewController::plusButtonPressed() {
    if (!gid) return;
    auto form = TopicCreateViewController::init();
    form->parentGid = gid->gid.toInt64();
    form->delegate = std::static_pointer_cast<TopicCreateViewControllerDelegate>(
        std::static_pointer_cast<GroupTopicsViewController>(shared_from_this()));
    if (core::Device::isTablet()) {
        // The + sits in the pane's header bar: the popover points at it where it is drawn.
        auto parent = plusButton->superview();
        const ui::Rect at = parent ? parent->convertRectToView(plusButton->frame(), view().get()) : plusButton->frame();
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(form, {320, 480}, at, view());
        return;
    }
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(form, true);
}

// --- Answers

void GroupTopicsViewController::groupTopicsDidFinishLoading(const core::Notification& n) {
    auto request = n.objectAs<board_getTopics_req>();
    if (!request || !gid || request->gid.asInt64() != gid->gid.toInt64()) return;
    loading = false;
    updateLoadingView();
    auto answer = request->responseAs<board_getTopics_res>();
    if (answer && request->offset.asInt64() == 0) {
        setPlusButtonShown(answer->can_add_topics.toInt64() != 0);
        getGroupsUpdateTime = core::Clock::now();
        getGroupDict.clear();
        getGroupsArray.clear();
        totalGroupCount = answer->count.toInt();
    }
    if (answer && answer->topics &&
        !board_rows::appendNew(*answer->topics, getGroupsArray, getGroupDict, [](const TamorTopic& t) { return t.tid.toInt64(); }))
        endReached = true;
    if (!table) return;
    table->reloadData();
    pullToRefreshView->reloadDidEnd(*table, getGroupsUpdateTime);
}

void GroupTopicsViewController::topicDidCreated(const std::shared_ptr<TamorTopic>& topic) {
    if (!topic) return;
    getGroupsArray.insert(getGroupsArray.begin(), topic);
    getGroupDict[topic->tid.toInt64()] = topic;
    ++totalGroupCount;
    if (table) table->reloadData();
}

void GroupTopicsViewController::topicCommentCountDidChanged(const std::shared_ptr<TamorTopic>&) {
    if (table) table->reloadData();
}

// --- Table

int GroupTopicsViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(getGroupsArray.size()); }

int GroupTopicsViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int) {
    if (&t == table.get()) deleteMenu.cancelEditing();
    return 2;
}

double GroupTopicsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.row == 0 ? kTitleRowHeight : kLastCommentRowHeight;
}

ui::TableViewCellPtr GroupTopicsViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (ip.section < 0 || static_cast<std::size_t>(ip.section) >= getGroupsArray.size())
        return std::make_shared<ui::TableViewCell>();
    if (ip.row == 0) return titleCell(t, ip.section);
    return lastCommentCell(t, *getGroupsArray[static_cast<std::size_t>(ip.section)]);
}

ui::TableViewCellPtr GroupTopicsViewController::titleCell(ui::TableView& t, int section) {
    const int listed = static_cast<int>(getGroupsArray.size());
    if (section == listed - 1 && !endReached && listed < totalGroupCount && !loading) requestPage(listed);
    auto cell = t.dequeueReusableCellWithIdentifier("topicCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "topicCell");
        cell->textLabel()->setFont(gfx::Font::boldSystemFont(15));
        cell->detailTextLabel()->setFont(gfx::Font::systemFont(13));
        deleteMenu.attachToCell(*cell);
    }
    const auto& topic = *getGroupsArray[static_cast<std::size_t>(section)];
    cell->textLabel()->setText(topic.title.toString());
    cell->detailTextLabel()->setText(
        board_rows::countText(topic.comments.toInt64(), "No messages", "1 message", "2 message", "3 message"));
    return cell;
}

ui::TableViewCellPtr GroupTopicsViewController::lastCommentCell(ui::TableView& t, const TamorTopic& topic) {
    auto cell = std::dynamic_pointer_cast<TopicViewCell>(t.dequeueReusableCellWithIdentifier(TopicViewCell::kReuseIdentifier));
    if (!cell) cell = TopicViewCell::create();
    const TamorValue& authorId = topic.updated_by.empty() ? topic.created_by : topic.updated_by;
    auto author = APIStorage::sharedStorage()->getUser(authorId);
    person_row::showAvatar(cell->avatarImage, author ? avatar_url::forScreen(*author) : std::string());
    cell->setFirstNameAndSecondName(author ? author->first_name.toString() : std::string(),
                                    author ? author->last_name.toString() : std::string());
    cell->messageLabel->setText(topic.last_comment.toString());
    cell->dateLabel->setText(topic.updated.empty() ? std::string()
                                                   : RelativeTime::textForTime(topic.updated.toDouble(), core::Clock::now(),
                                                                               RelativeTime::Variant::BoardList));
    return cell;
}

void GroupTopicsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    if (!gid || ip.section < 0 || static_cast<std::size_t>(ip.section) >= getGroupsArray.size()) return;
    auto topic = getGroupsArray[static_cast<std::size_t>(ip.section)];
    const TamorValue groupId = gid->gid;
    auto screen = std::dynamic_pointer_cast<TopicCommentsViewController>(
        MainViewController::getTopicCommentsViewControllerForTopicAndGroup(topic, groupId));
    if (!screen) screen = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(topic, groupId.toInt64(), ip.row == 1);
    screen->delegate = std::static_pointer_cast<TopicCommentsViewControllerDelegate>(
        std::static_pointer_cast<GroupTopicsViewController>(shared_from_this()));
    board_rows::open(screen, *this);
}

bool GroupTopicsViewController::tableViewCanEditRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    return tableViewEditingStyleForRowAtIndexPath(t, ip) == ui::TableViewCellEditingStyle::Delete;
}

ui::TableViewCellEditingStyle GroupTopicsViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                               const ui::IndexPath& ip) {
    if (ip.row != 0 || ip.section < 0 || static_cast<std::size_t>(ip.section) >= getGroupsArray.size())
        return ui::TableViewCellEditingStyle::None;
    return canDeleteTopic(*getGroupsArray[static_cast<std::size_t>(ip.section)]) ? ui::TableViewCellEditingStyle::Delete
                                                                                : ui::TableViewCellEditingStyle::None;
}

void GroupTopicsViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& t, ui::TableViewCellEditingStyle,
                                                                             const ui::IndexPath& ip) {
    if (&t != table.get() || !gid || ip.section < 0 || static_cast<std::size_t>(ip.section) >= getGroupsArray.size()) return;
    auto topic = getGroupsArray[static_cast<std::size_t>(ip.section)];
    GroupsController::sharedController()->deleteGroupTopicFromGidWithTid(gid->gid.toInt64(), topic->tid.toInt64());
    getGroupsArray.erase(getGroupsArray.begin() + ip.section);
    if (!topic->tid.empty()) getGroupDict.erase(topic->tid.toInt64());
    --totalGroupCount;
    t.beginUpdates();
    t.deleteSectionsWithRowAnimation({ip.section}, ui::TableViewRowAnimation::Fade);
    t.endUpdates();
}

// --- Pull to refresh

void GroupTopicsViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == table.get() && pullToRefreshView) pullToRefreshView->scrollViewDidScroll(scroll);
}

void GroupTopicsViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == table.get() && pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(getGroupsUpdateTime);
}

void GroupTopicsViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll == table.get() && pullToRefreshView && pullToRefreshView->scrollViewDidEndDragging(scroll)) requestPage(0);
}
