#include "walls/WallViewController.h"

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/CountString.h"
#include "SDK/util/TamorUtilities.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "storage/APIStorage.h"
#include "views/RelativeTime.h"
#include "views/TimeFormatters.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"
#include "walls/WallNotifications.h"

namespace {

std::string L(const char* key) { return core::Strings::localized(key); }

std::string fill(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

void bindToPage(const std::shared_ptr<TamorRequest>& request, const std::string& guid) {
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

// Whole years from the birthday to now.
int ageFrom(int year, int month, int day) {
    const auto calendar = TimeFormatters::currentCalendar();
    const core::DateComponents now = calendar->components(core::Clock::now());
    int age = now.year - year;
    if (now.month < month || (now.month == month && now.day < day)) --age;
    return age;
}

}  // namespace

WallViewController::WallViewController() = default;

std::shared_ptr<WallViewController> WallViewController::init() {
    auto page = std::shared_ptr<WallViewController>(new WallViewController());
    page->guid_ = TamorUtilities::generateGUID();
    page->observe(kUserDidLoaded, [](WallViewController& me, const core::Notification& n) {
        auto user = n.objectAs<TamorUser>();
        if (user && me.ownerUser_ && user->uid.toInt64() == me.ownerUser_->uid.toInt64()) me.setUser(user);
    });
    page->observe(kWallDidLoaded, [](WallViewController& me, const core::Notification& n) {
        me.wallDidLoaded(n.objectAs<TamorRequest>());
    });
    page->observe(kWallPostAdded, [](WallViewController& me, const core::Notification& n) {
        me.wallPostAdded(n.objectAs<TamorPost>());
    });
    page->observe(kGroupDidFinishLoading, [](WallViewController& me, const core::Notification& n) {
        auto group = n.objectAs<TamorGroup>();
        if (group && me.ownerGroup_ && group->gid.toInt64() == me.ownerGroup_->gid.toInt64()) me.setGroup(group);
    });
    page->observe(kWallPagePostPerformDelete, [](WallViewController& me, const core::Notification& n) {
        if (auto post = n.objectAs<TamorPost>())
            me.wallPostPerformDelete(post->id.toInt64());
        else if (!n.value.is_null())
            me.wallPostPerformDelete(core::jsonToInt64(n.value));
    });
    auto add = [](WallViewController& me, const core::Notification& n) { me.wallPostPerformAdd(n.objectAs<TamorPost>()); };
    page->observe(kWallPagePostPerformAdd, add);
    page->observe(kWallPagePostPerformAddFromNews, add);
    page->observe(kPhotosAllDidFinishLoadingWithStatus, [](WallViewController& me, const core::Notification& n) {
        me.photosAllDidFinishLoading(n.objectAs<TamorRequest>());
    });
    auto online = [](WallViewController& me, const core::Notification& n) { me.onlineChanged(core::jsonToInt64(n.value)); };
    page->observe(kUserBecomeOnline, online);
    page->observe(kUserBecomeOffline, online);
    page->observe(ui::kApplicationDidChangeStatusBarFrameNotification, [](WallViewController& me, const core::Notification&) {
        if (!me.isViewLoaded()) return;
        me.willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    });
    return page;
}

std::shared_ptr<WallViewController> WallViewController::initForTabBar() {
    auto page = init();
    const std::string caption = L("WallDock");
    page->setTabBarItem(std::make_shared<ui::TabBarItem>(caption, gfx::Image::named("DockWall"), 0));
    page->navBar()->setTag(3);
    page->isTabBar = true;
    page->navItem()->setTitle(caption);
    page->setTitle(caption);
    return page;
}

void WallViewController::observe(const char* name, Handler handler) {
    std::weak_ptr<WallViewController> weak = std::static_pointer_cast<WallViewController>(shared_from_this());
    core::NotificationCenter::defaultCenter().addObserver(this, name, [weak, handler](const core::Notification& n) {
        if (auto me = weak.lock()) handler(*me, n);
    });
}

WallViewController::~WallViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& table : {WallTable, InfoTable}) {
        if (!table) continue;
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (!guid_.empty()) TamorAPIController::Instance()->cancelRequestsForGuid(guid_);
}

std::int64_t WallViewController::ownerId() const {
    if (ownerUser_) return ownerUser_->uid.toInt64();
    if (ownerGroup_) return -ownerGroup_->gid.toInt64();
    return 0;
}

bool WallViewController::isOwnPage() const { return ownerUser_ && ownerUser_->uid.toInt64() == signedInUser(); }

// --- Owner

void WallViewController::setUser(const std::shared_ptr<TamorUser>& user) {
    if (!user) return;
    ownerUser_ = user;
    const std::int64_t uid = user->uid.toInt64();
    if (!updated) {
        navigationItem()->setTitle(L("WallDock"));
        auto contacts = ContactsController::sharedController();
        bindToPage(contacts->loadUser(uid), guid_);
        bindToPage(contacts->loadWallForUidWithOffsetAndCount(uid, 0, kWallPageSize), guid_);
        bindToPage(MediaController::sharedController()->loadPhotosForUidInAlbumWithOffsetAndCount(TamorValue(uid), TamorValue(),
                                                                                              0, kPhotoPageSize),
             guid_);
        loading = true;
        updated = true;
        if (WallTable) WallTable->reloadData();
    }
    if (!user->can_post.empty() && !user->first_name_gen.empty()) fullInfoLoaded = true;
    updateWriteButtonCaption();
    updateCurrentUserOnline();

    imagesArray.clear();
    textArray.clear();
    imagesTypeArray.clear();
    infoArray.clear();
    counterArray.clear();
    counterType.clear();
    updateAvatar();
    cityString.clear();
    buildMemberInformation(*user);
    if (CityLabel) CityLabel->setText(cityString);

    applyTitleBarRule();
    numberSections();
    if (statusSection == -1) statusHeight = 0;
    updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    if (WallTable) WallTable->reloadData();
    if (InfoTable) InfoTable->reloadData();
}

void WallViewController::setGroup(const std::shared_ptr<TamorGroup>& group) {
    if (!group) return;
    ownerGroup_ = group;
    const std::int64_t gid = group->gid.toInt64();
    if (!updated) {
        navigationItem()->setTitle(L("WallDock"));
        loading = true;
        updated = true;
        bindToPage(ContactsController::sharedController()->loadWallForUidWithOffsetAndCount(-gid, 0, kWallPageSize), guid_);
        if (WallTable) WallTable->reloadData();
        bindToPage(GroupsController::sharedController()->loadGroup(gid), guid_);
        bindToPage(MediaController::sharedController()->loadPhotosForUidInAlbumWithOffsetAndCount(TamorValue(-gid), TamorValue(),
                                                                                              0, kPhotoPageSize),
             guid_);
    }
    fullInfoLoaded = true;
    if (writeNewPostButton) writeNewPostButton->setTitleForState(L("WriteWallGroup"), ui::ControlStateNormal);

    imagesArray.clear();
    textArray.clear();
    imagesTypeArray.clear();
    infoArray.clear();
    counterArray.clear();
    counterType.clear();
    updateAvatar();
    buildGroupInformation(*group);

    applyTitleBarRule();
    numberSections();
    updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    if (InfoTable) InfoTable->reloadData();
    if (WallTable) WallTable->reloadData();
}

void WallViewController::addCounter(const char* code, const TamorValue& count, const char* none, const char* one,
                                    const char* two, const char* three, bool showZero) {
    if (!showZero && count.toInt64() <= 0) return;
    counterArray.push_back(CountString::getCountStringForNumber(count, L(none), L(one), L(two), L(three)));
    counterType.emplace_back(code);
}

void WallViewController::buildMemberInformation(const TamorUser& user) {
    auto storage = APIStorage::sharedStorage();
    auto iconRow = [this](const char* icon, std::string text, const char* code) {
        imagesArray.emplace_back(icon);
        textArray.push_back(std::move(text));
        imagesTypeArray.emplace_back(code);
    };

    if (!user.bdate.emptyText()) {
        std::vector<std::string> parts;
        const std::string bdate = user.bdate.toString();
        std::size_t start = 0;
        while (true) {
            const auto dot = bdate.find('.', start);
            parts.push_back(bdate.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        const int day = parts.size() > 0 ? std::atoi(parts[0].c_str()) : 1;
        const int month = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 1;
        const auto calendar = TimeFormatters::currentCalendar();
        core::DateComponents c;
        c.day = day;
        c.month = month;
        c.hour = 12;
        if (parts.size() < 3) {
            c.year = calendar->components(core::Clock::now()).year;
            if (auto t = calendar->date(c)) iconRow("ProfileSign_Birthday", TimeFormatters::format(*t, "d MMMM"), "b");
        } else {
            c.year = std::atoi(parts[2].c_str());
            if (auto t = calendar->date(c)) iconRow("ProfileSign_Birthday", TimeFormatters::format(*t, "d MMMM y"), "b");
            cityString = CountString::getCountStringForNumber(TamorValue(ageFrom(c.year, month, day)), L("no year"),
                                                              L("1 year"), L("2 year"), L("3 year"));
        }
    }
    if (!user.city.empty()) {
        if (auto city = storage->getCity(user.city.toInt64())) {
            const std::string name = city->name.toString();
            iconRow("ProfileSign_City", name, "c");
            cityString = cityString.empty() ? name : cityString + ", " + name;
        }
    }
    if (user.relation.toInt64() != 0)
        iconRow("ProfileSign_Status",
                L(("status" + std::to_string(user.relation.toInt64()) + (user.sex.toInt() == 1 ? "f" : "m")).c_str()), "r");
    if (!user.university_name.emptyText()) {
        std::string text = user.university_name.toString();
        if (user.graduation.toInt64() != 0) text += "'" + user.graduation.toString();
        iconRow("ProfileSign_University", text, "u");
    }
    if (!user.mobile_phone.emptyText()) iconRow("ProfileSign_ContactPhone", user.mobile_phone.toString(), "p");
    if (!user.home_phone.emptyText()) iconRow("ProfileSign_ContactPhone", user.home_phone.toString(), "p");

    if (const auto& c = user.counters) {
        addCounter("f", c->friends, "No friend", "1 friend", "2 friend", "3 friend");
        addCounter("mut", c->mutual_friends, "No common", "1 common", "2 common", "3 common");
        addCounter("folu", c->followers, "No follower", "1 follower", "2 follower", "3 follower");
        if (c->photos.toInt64() >= 1 || isOwnPage())
            addCounter("p", c->photos, "No photos Admin", "1 photoshort", "2 photoshort", "3 photoshort", true);
        addCounter("a", c->audios, "No audio", "1 audioshort", "2 audioshort", "3 audioshort");
        addCounter("v", c->videos, "No video", "1 videoshort", "2 videoshort", "3 videoshort");
        addCounter("g", c->groups, "No groups", "1 group", "2 group", "3 group");
        addCounter("doc", c->documents, "No document", "1 document", "2 document", "3 document");
    }

    const std::pair<const TamorValue*, const char*> titled[] = {
        {&user.interests, "FavInterests"}, {&user.music, "FavMusic"}, {&user.movies, "FavMovies"}, {&user.tv, "FavTv"},
        {&user.books, "FavBooks"},         {&user.games, "FavGames"}, {&user.about, "FavAbout"}};
    for (const auto& [value, title] : titled)
        if (!value->emptyText()) infoArray.push_back(L(title) + kInfoSeparator + value->toString());
}

void WallViewController::buildGroupInformation(const TamorGroup& group) {
    auto storage = APIStorage::sharedStorage();
    std::string cityName;
    if (!group.city.empty())
        if (auto city = storage->getCity(group.city)) {
            cityName = city->name.toString();
            imagesArray.emplace_back("ProfileSign_City");
            textArray.push_back(cityName);
            imagesTypeArray.emplace_back("c");
        }
    if (CityLabel) CityLabel->setText(cityName);
    if (!group.site.emptyText()) {
        imagesArray.emplace_back("profile_site_icon");
        textArray.push_back(group.site.toString());
        imagesTypeArray.emplace_back("s");
    }
    if (!group.wiki_page.emptyText()) {
        imagesArray.emplace_back("profile_tamor_icon");
        textArray.push_back(group.wiki_page.toString());
        imagesTypeArray.emplace_back("w");
    }
    updateCurrentUserOnline();
    if (!group.description.emptyText()) infoArray.push_back(L("description") + kInfoSeparator + group.description.toString());
    if (const auto& c = group.counters) {
        const bool admin = group.is_admin.toBool();
        if (c->topics.toInt64() >= 1 || admin || group.can_add_topics.toBool())
            addCounter("top", c->topics, "No topic admin", "1 topic", "2 topic", "3 topic", true);
        if (c->photos.toInt64() >= 1 || admin)
            addCounter("p", c->photos, "No photos Admin", "1 photoshort", "2 photoshort", "3 photoshort", true);
        addCounter("a", c->audios, "No audio", "1 audioshort", "2 audioshort", "3 audioshort");
        addCounter("v", c->videos, "No video", "1 videoshort", "2 videoshort", "3 videoshort");
        if (group.type.toString() == "page")
            addCounter("fol", c->followers, "No follower", "1 follower", "2 follower", "3 follower");
        else
            addCounter("fol", c->followers, "No member", "1 member", "2 member", "3 member");
        addCounter("doc", c->documents, "No document", "1 document", "2 document", "3 document");
    }
}

void WallViewController::numberSections() {
    int next = 0;
    auto number = [&next](bool present) { return present ? next++ : -1; };
    bool status = false;
    if (ownerGroup_)
        status = !ownerGroup_->status.emptyText();
    else if (ownerUser_)
        status = !ownerUser_->activity.emptyText() || isOwnPage();
    statusSection = number(status);
    contentSection = number(!counterArray.empty());
    infoSection = number(!textArray.empty());
    relativesSection = number(ownerUser_ && !ownerGroup_ && ownerUser_->relatives && !ownerUser_->relatives->empty());
    subInfoSection = number(!infoArray.empty());
}

void WallViewController::applyTitleBarRule() {
    if (!textArray.empty() || !counterArray.empty()) {
        if (!isTabBar) setPageTitleView(BarView);
        if (BarView) BarView->setHidden(false);
        return;
    }
    if (!isTabBar) setPageTitleView(nullptr);
    if (BarView) BarView->setHidden(true);
    if (BarViewSegment) BarViewSegment->setSelectedSegmentIndexNoAction(0);
    selectTab();
    setTitle(L("WallDock"));
}

void WallViewController::updateWriteButtonCaption() {
    if (!writeNewPostButton) return;
    std::string caption;
    if (ownerGroup_) {
        caption = L("WriteWallGroup");
    } else if (ownerUser_) {
        if (isOwnPage()) {
            caption = L("WriteWallMy");
        } else {
            const bool ru = core::Strings::preferredLanguage() == "ru";
            caption = fill(L("WriteWall"), ru ? ownerUser_->first_name_gen.toString() : ownerUser_->first_name.toString());
        }
    }
    writeNewPostButton->setTitleForState(caption, ui::ControlStateNormal);
}

void WallViewController::updateCurrentUserOnline() {
    if (!OnlineLabel) return;
    if (ownerGroup_) {
        const std::string type = ownerGroup_->type.toString();
        OnlineLabel->setText(L(type == "group" || type == "page" ? type.c_str() : "meeting"));
        return;
    }
    if (!ownerUser_) return;
    if (ownerUser_->online.toInt64() != 0) {
        OnlineLabel->setText(L("Online"));
    } else if (!ownerUser_->last_seen.empty() && ownerUser_->last_seen.toInt64() != 0) {
        const std::string when = RelativeTime::textForTime(ownerUser_->last_seen.toDouble(), RelativeTime::Variant::WithoutFuture);
        OnlineLabel->setText(fill(L(ownerUser_->sex.toInt() == 1 ? "Last seen2f" : "Last seen2m"), when));
    } else {
        OnlineLabel->setText(L("Offline"));
    }
}

// --- Answers

void WallViewController::wallDidLoaded(const std::shared_ptr<TamorRequest>& request) {
    if (!request || request->senderGUID != guid_) return;
    loading = false;
    auto response = request->responseAs<wall_get_res>();
    if (response && response->errorCode() == kBannedErrorCode) {
        deletedOrBanned = true;
        if (BannedLabel) BannedLabel->setHidden(false);
        if (BarView) BarView->setHidden(true);
        if (!isTabBar) setPageTitleView(nullptr);
        setTitle(L("WallDock"));
        if (BarViewSegment) BarViewSegment->setSelectedSegmentIndexNoAction(0);
        selectTab();
    } else {
        if (!isTabBar) setPageTitleView(BarView);
        deletedOrBanned = false;
        if (BannedLabel) BannedLabel->setHidden(true);
        if (BarView) BarView->setHidden(false);
    }
    updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    auto wallRequest = std::dynamic_pointer_cast<wall_get_req>(request);
    if (request->response && wallRequest && wallRequest->offset.asInt64() == 0) {
        wallPostsUpdateTime = core::Clock::now();
        wallPosts.clear();
        wallPostsPids.clear();
        totalWallPostsCount = response ? response->count.toInt() : 0;
    }
    if (response && response->posts) {
        bool added = false;
        for (const auto& post : *response->posts) {
            if (!post) continue;
            const std::int64_t id = post->id.toInt64();
            if (!post->id.empty() && wallPostsPids.count(id)) continue;
            wallPosts.push_back(post);
            if (!post->id.empty()) wallPostsPids[id] = post;
            added = true;
        }
        if (!added) endReached = true;
    }
    if (WallTable) {
        WallTable->reloadData();
        if (pullToRefreshView && (pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoading ||
                                  pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoadingToo))
            pullToRefreshView->reloadDidEnd(*WallTable, wallPostsUpdateTime);
        else if (pullToRefreshView)
            pullToRefreshView->setUpdateTime(wallPostsUpdateTime);
    }
}

void WallViewController::photosAllDidFinishLoading(const std::shared_ptr<TamorRequest>& request) {
    if (!request || request->senderGUID != guid_) return;
    loadingPhotos = false;
    auto response = request->responseAs<photos_getAll_res>();
    totalPhotosCount = response ? response->count.toInt() : 0;
    auto photoRequest = std::dynamic_pointer_cast<photos_getAll_req>(request);
    const std::int64_t offset = photoRequest ? photoRequest->offset.asInt64() : 0;
    if (!response || !response->photos) {
        endReachedPhotos = true;
    } else if (offset == 0) {
        getPhotosArray.clear();
        getPhotosDict.clear();
        for (const auto& photo : *response->photos) {
            if (!photo) continue;
            getPhotosArray.push_back(photo);
            getPhotosDict[photo->pid.toInt64()] = photo;
        }
        if (response->photos->empty()) endReachedPhotos = true;
    } else {
        bool added = false;
        for (const auto& photo : *response->photos) {
            if (!photo || getPhotosDict.count(photo->pid.toInt64())) continue;
            getPhotosArray.push_back(photo);
            getPhotosDict[photo->pid.toInt64()] = photo;
            added = true;
        }
        if (!added) endReachedPhotos = true;
    }
    updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    if (WallTable) WallTable->reloadData();
    reloadPhotoStrip();
}

void WallViewController::postDidSended(const std::shared_ptr<TamorPost>& post) {
    if (!post) return;
    ++totalWallPostsCount;
    wallPosts.insert(wallPosts.begin(), post);
    if (!WallTable) return;
    WallTable->beginUpdates();
    WallTable->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{2, 0}}, ui::TableViewRowAnimation::Fade);
    WallTable->insertRowsAtIndexPathsWithRowAnimation({ui::IndexPath{1, 0}}, ui::TableViewRowAnimation::Fade);
    if (!WallTable->endUpdates()) WallTable->reloadData();
}

void WallViewController::wallPostWillDismiss() { viewWillAppear(false); }

void WallViewController::wallPostPerformAdd(const std::shared_ptr<TamorPost>& post) {
    if (!post || !isOwnPage()) return;
    wallPosts.insert(wallPosts.begin(), post);
    ++totalWallPostsCount;
    if (WallTable) WallTable->reloadData();
}

void WallViewController::wallPostPerformDelete(std::int64_t postId) {
    if (!isOwnPage()) return;
    auto found = wallPostsPids.find(postId);
    if (found == wallPostsPids.end()) return;
    auto at = std::find(wallPosts.begin(), wallPosts.end(), found->second);
    if (at == wallPosts.end()) return;
    const int row = static_cast<int>(at - wallPosts.begin());
    wallPosts.erase(at);
    wallPostsPids.erase(found);
    --totalWallPostsCount;
    if (!WallTable) return;
    WallTable->beginUpdates();
    WallTable->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{2, 0}}, ui::TableViewRowAnimation::Fade);
    WallTable->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{1, row}}, ui::TableViewRowAnimation::Fade);
    if (!WallTable->endUpdates()) WallTable->reloadData();
}

void WallViewController::wallPostAdded(const std::shared_ptr<TamorPost>& post) {
    if (!post || post->id.empty()) return;
    if (std::find(wallPosts.begin(), wallPosts.end(), post) != wallPosts.end()) wallPostsPids[post->id.toInt64()] = post;
}

void WallViewController::onlineChanged(std::int64_t uid) {
    if (!ownerUser_ || ownerGroup_ || ownerUser_->uid.toInt64() != uid) return;
    if (WallTable) WallTable->reloadData();
    updateCurrentUserOnline();
    updateProfileCellForOrientation(ui::Application::sharedApplication().statusBarOrientation());
}
