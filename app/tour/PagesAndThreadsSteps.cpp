// Pages and threads reached by taps only: the own page's information and its status editor, a
// community's members, board and new-topic form, a video's comments, a community post's poll,
// the people who liked a post (from the answers) and a board topic opened from the comments feed.
// Each starts from the main screens and closes what it opened before the next.
#include <memory>
#include <string>
#include <variant>

#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "news/FeedbackUsersViewController.h"
#include "media/MediaViewController.h"
#include "news/NewsViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/TableView.h"
#include "shell/iPadMainViewController.h"
#include "views/UISegmentedControlMy.h"
#include "walls/GroupMembersViewController.h"
#include "walls/GroupTopicsViewController.h"
#include "walls/GroupsNotifications.h"
#include "walls/NewStatusViewController.h"
#include "walls/TopicCommentsViewController.h"
#include "walls/TopicCreateViewController.h"
#include "walls/WallViewController.h"

namespace tour {
namespace {

// Of the demo world: the film club, whose board has topics the member wrote in, and the hiking
// group, whose newest post carries a poll.
constexpr const char* kClub = "Клуб любителей кино";
constexpr const char* kHiking = "Hiking London";
constexpr std::int64_t kPollPost = 204;
constexpr const char* kVideo = "Морской прибой";
// Where the counters' buttons sit inside their cell.
constexpr int kCounterGridTag = 107;

// A screen of the kind given wherever it shows: in front, presented (alone or inside its
// navigation), or in the tablet's popover.
template <class T>
std::shared_ptr<T> shownScreen() {
    std::vector<ui::ViewControllerPtr> candidates{frontScreen(), presentedScreen()};
    if (auto tablet = iPadMainViewController::Instance(); tablet && tablet->popover() && tablet->popover()->isPopoverVisible())
        candidates.push_back(tablet->popover()->contentViewController());
    for (const auto& c : candidates) {
        if (auto screen = std::dynamic_pointer_cast<T>(c)) return screen;
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(c))
            if (auto screen = std::dynamic_pointer_cast<T>(nav->topViewController())) return screen;
    }
    return nullptr;
}

// Taps a view at a fraction of its width and height.
bool tapViewAt(Driver& d, const ui::View& view, double across, double down) {
    if (!view.window()) return false;
    const ui::Rect r = view.convertRectToView(view.bounds(), nullptr);
    const ui::Rect w = view.window()->frame();
    return d.tapAt({r.x() + r.width() * across + w.x(), r.y() + r.height() * down + w.y()});
}

// A row brought into view as a finger would scroll to it, then tapped at a fraction of its size:
// by default right of its middle, away from an avatar or a name that opens something else.
bool tapRow(Driver& d, ui::TableView& table, const ui::IndexPath& ip, double across = 0.75, double down = 0.5) {
    const ui::Rect row = table.rectForRowAtIndexPath(ip);
    const ui::Rect shown = table.bounds();
    if (row.y() < shown.y() || row.maxY() > shown.maxY()) {
        table.scrollToRowAtIndexPathAtScrollPositionAnimated(ip, ui::TableViewScrollPosition::Middle, false);
        d.wait(0.4);
    }
    auto cell = table.cellForRowAtIndexPath(ip);
    return cell && tapViewAt(d, *cell, across, down);
}

// The page shown: one opened in front, else the Profile tab's own.
std::shared_ptr<WallViewController> shownPage() {
    auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
    if (!page) page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
    return page;
}

bool openOwnPage(Driver& d) {
    backToMain(d, 4);
    if (!showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
    d.wait(0.5);
    return true;
}

// The page's Information segment, tapped where it is drawn, until its counters are laid out.
bool showInformation(Driver& d) {
    auto page = shownPage();
    if (!page) return false;
    // The segment where it is drawn; a header the tablet's pane or a community page builds
    // anew carries the same title.
    const bool drawn = page->BarViewSegment && page->BarViewSegment->segments().size() >= 2 &&
                       tapView(d, page->BarViewSegment->segments()[1].get());
    if (!drawn && !d.tap(core::Strings::localized("Information"))) return false;
    auto ready = [page] {
        return page->InfoTable && page->InfoTable->window() && !page->InfoTable->isHidden() && !page->counterArray.empty();
    };
    if (!d.waitUntil("the page's information", ready, 15)) return false;
    d.wait(1.0);
    return true;
}

// The counter of the information page that opens the list with the code given ("g" groups,
// "fol" members, "top" topics), tapped where its button is.
bool tapCounter(Driver& d, const std::string& code) {
    auto page = shownPage();
    if (!page || !page->InfoTable || page->contentSection < 0) return false;
    std::size_t index = 0;
    while (index < page->counterType.size() && page->counterType[index] != code) ++index;
    if (index == page->counterType.size()) return false;
    auto& table = *page->InfoTable;
    const ui::IndexPath ip{page->contentSection, 0};
    auto button = [&]() -> std::shared_ptr<ui::View> {
        auto cell = table.cellForRowAtIndexPath(ip);
        auto grid = cell ? cell->contentView()->viewWithTag(kCounterGridTag) : nullptr;
        if (!grid || index >= grid->subviews().size()) return nullptr;
        return grid->subviews()[index];
    };
    // A turned phone may show the grid only in part: the list scrolls to it first.
    auto shown = button();
    const bool inView = shown && table.bounds().contains(shown->convertRectToView(shown->bounds(), &table).origin) &&
                        shown->convertRectToView(shown->bounds(), &table).maxY() <= table.bounds().maxY();
    if (!inView) {
        table.scrollToRowAtIndexPathAtScrollPositionAnimated(ip, ui::TableViewScrollPosition::Middle, false);
        d.wait(0.4);
        shown = button();
    }
    return shown && !shown->isHidden() && tapView(d, shown.get());
}

// A community's page by taps: the tablet's Groups row or, on the phone, the own page's groups
// counter, then the community's row.
bool openCommunity(Driver& d, const std::string& name) {
    if (isTablet(d)) {
        backToMain(d, 4);
        if (!chooseMenuRow(d, "Groups")) return false;
    } else {
        if (!openOwnPage(d) || !showInformation(d) || !tapCounter(d, "g")) return false;
    }
    if (!d.waitForView(name, 15)) return false;
    d.wait(0.5);
    if (!d.tap(name)) return false;
    auto opened = [] { return std::dynamic_pointer_cast<WallViewController>(frontScreen()) != nullptr; };
    if (!d.waitUntil("the community's page", opened, 10) || !waitForWallPage(d)) return false;
    d.wait(0.5);
    return true;
}

bool backOut(Driver& d) {
    backToMain(d, 5);
    d.wait(0.5);
    return true;
}

Step profileInfo() {
    Step step;
    step.name = "profile-info";
    step.play = [](Driver& d) { return openOwnPage(d) && showInformation(d); };
    return step;
}

Step statusEditor() {
    Step step;
    step.name = "status-editor";
    step.play = [](Driver& d) {
        if (!openOwnPage(d) || !showInformation(d)) return false;
        auto page = shownPage();
        if (!page || page->statusSection < 0 || !tapRow(d, *page->InfoTable, {page->statusSection, 0})) return false;
        auto editor = [] { return shownScreen<NewStatusViewController>(); };
        if (!d.waitUntil("the status editor", [&] { return editor() && editor()->MessageField; }, 5)) return false;
        d.wait(0.8);
        return d.type(" and the sea");
    };
    // Left without saving: its Back.
    step.reset = [](Driver& d) {
        // The phone's editor has its Back; the tablet's popover closes with a touch outside it.
        const gfx::Size screen = ui::screenSize();
        if (shownScreen<NewStatusViewController>() &&
            !(isTablet(d) ? d.tapAt({screen.width - 10, 10}) : d.tap(core::Strings::localized("Back"))))
            return false;
        d.wait(0.6);
        return backOut(d) && !shownScreen<NewStatusViewController>();
    };
    return step;
}

Step groupMembers() {
    Step step;
    step.name = "group-members";
    step.play = [](Driver& d) {
        if (!openCommunity(d, kClub) || !showInformation(d) || !tapCounter(d, "fol")) return false;
        if (!d.waitForNotification(kGroupMembersDidFinishLoading, 15)) return false;
        d.wait(1.5);  // the avatars arrive
        return shownScreen<GroupMembersViewController>() != nullptr;
    };
    step.reset = backOut;
    return step;
}

bool openBoard(Driver& d) {
    if (!openCommunity(d, kClub) || !showInformation(d) || !tapCounter(d, "top")) return false;
    if (!d.waitForNotification(kGroupTopicsDidFinishLoading, 15)) return false;
    d.wait(1.0);
    return shownScreen<GroupTopicsViewController>() != nullptr;
}

Step boardTopics() {
    Step step;
    step.name = "board-topics";
    step.play = openBoard;
    step.reset = backOut;
    return step;
}

Step newTopic() {
    Step step;
    step.name = "new-topic";
    step.play = [](Driver& d) {
        if (!openBoard(d)) return false;
        // The title bar's plus, shown to a member who may add topics.
        auto board = shownScreen<GroupTopicsViewController>();
        if (!board || !board->plusButton) return false;
        // The button where it is drawn, else the bar's right item that carries it. A pane that
        // has just opened puts the + into its header when it is next laid out, as its first
        // frame on screen does: that comes first.
        ui::screenSignature();
        if (!tapView(d, board->plusButton.get()) && !tapTitleBarRight(d)) return false;
        auto form = [] { return shownScreen<TopicCreateViewController>(); };
        if (!d.waitUntil("the new topic form", [&] { return form() && form()->nameField; }, 5)) return false;
        d.wait(0.6);
        // The title field, when the form has not already put the caret there.
        tapView(d, form()->nameField.get());
        if (!d.type("Films of the month")) return false;
        d.wait(0.5);
        return true;
    };
    // Left without creating it: its Back (on the tablet a touch outside its popover), then the
    // board's.
    step.reset = [](Driver& d) {
        const gfx::Size screen = ui::screenSize();
        if (shownScreen<TopicCreateViewController>() &&
            !(isTablet(d) ? d.tapAt({screen.width - 10, 10}) : d.tap(core::Strings::localized("Back"))))
            return false;
        d.wait(0.6);
        return backOut(d) && !shownScreen<TopicCreateViewController>();
    };
    return step;
}

Step videoComments() {
    Step step;
    step.name = "comments-video";
    step.play = [](Driver& d) {
        backToMain(d, 5);
        if (isTablet(d)) {
            if (!chooseMenuRow(d, "VideoTitle")) return false;
        } else {
            // The tab by its title, else by its place: the last of five along the bottom.
            const gfx::Size screen = ui::screenSize();
            if (!d.tap(core::Strings::localized("Media Caption")) && !d.tapAt({screen.width * 9 / 10, screen.height - 24}))
                return false;
            d.wait(0.5);
            // The media tab's videos segment, where it is drawn.
            auto tab = std::dynamic_pointer_cast<MediaViewController>(mainScreen(ShellNeighbours::Tab::Media));
            if (!tab || !tab->BarViewSegment || tab->BarViewSegment->segments().size() < 2) return false;
            if (!tapView(d, tab->BarViewSegment->segments()[1].get())) return false;
        }
        if (!d.waitForView(kVideo, 15)) return false;
        d.wait(0.8);
        // The title, not the preview: the preview plays the video.
        if (!d.tap(kVideo)) return false;
        auto opened = [] { return shownScreen<CommentsViewController>() != nullptr; };
        if (!d.waitUntil("the video's comments", opened, 10)) return false;
        d.wait(2.0);  // the comments and the preview arrive
        return true;
    };
    step.reset = backOut;
    return step;
}

Step poll() {
    Step step;
    step.name = "poll";
    step.play = [](Driver& d) {
        if (!openCommunity(d, kHiking)) return false;
        auto page = shownPage();
        if (!page) return false;
        std::size_t index = 0;
        while (index < page->wallPosts.size() && page->wallPosts[index]->id.toInt64() != kPollPost) ++index;
        if (index == page->wallPosts.size() || !page->WallTable) return false;
        // Its top right, where the date is: below lie the text's links and the poll's own buttons.
        if (!tapRow(d, *page->WallTable, {1, static_cast<int>(index)}, 0.9, 0.15)) return false;
        if (!d.waitForNotification(commentnotes::kPollInfoDidLoaded, 15)) return false;
        d.wait(1.5);
        return shownScreen<CommentsViewController>() != nullptr;
    };
    step.reset = backOut;
    return step;
}

std::shared_ptr<NewsViewController> newsScreen() {
    return std::dynamic_pointer_cast<NewsViewController>(mainScreen(ShellNeighbours::Tab::News));
}

// The News tab's answers (1) or comments (2): the tablet's Answers row and its bar, or the phone's
// first tab and its segment where it is drawn.
bool showNewsList(Driver& d, int segment) {
    backToMain(d, 5);
    if (isTablet(d)) {
        if (!chooseMenuRow(d, "Answers")) return false;
        if (segment == 2 && !d.tap(core::Strings::localized("comments"))) return false;
    } else {
        // The tab by its place: the first of five along the bottom.
        const gfx::Size screen = ui::screenSize();
        if (!d.tapAt({screen.width / 10, screen.height - 24})) return false;
        d.wait(0.5);
        auto news = newsScreen();
        if (!news || !news->BarViewSegment || news->BarViewSegment->segments().size() <= static_cast<std::size_t>(segment))
            return false;
        if (!tapView(d, news->BarViewSegment->segments()[static_cast<std::size_t>(segment)].get())) return false;
    }
    d.wait(0.5);
    auto news = newsScreen();
    return news && news->BarViewSegment && news->BarViewSegment->selectedSegmentIndex() == segment;
}

Step feedbackUsers() {
    Step step;
    step.name = "feedback-users";
    step.play = [](Driver& d) {
        if (!showNewsList(d, 1)) return false;
        auto news = newsScreen();
        if (!d.waitUntil("the answers", [&] { return !news->feedbackLoading && !news->feedbacksFiltered.empty(); }, 15))
            return false;
        // The first answer that several people gave: their list, not one page.
        std::size_t index = 0;
        for (; index < news->feedbacksFiltered.size(); ++index) {
            const auto& item = news->feedbacksFiltered[index];
            const std::string type = item->type.toString();
            const auto* people = std::get_if<std::vector<TamorValue>>(&item->feedback);
            if (type.find("like") != std::string::npos && people && people->size() > 1) break;
        }
        if (index == news->feedbacksFiltered.size() || !news->WallTableFeedback) return false;
        if (!tapRow(d, *news->WallTableFeedback, {0, static_cast<int>(index)})) return false;
        auto opened = [] { return shownScreen<FeedbackUsersViewController>() != nullptr; };
        if (!d.waitUntil("the people list", opened, 10)) return false;
        d.wait(2.0);  // the names and avatars arrive
        return true;
    };
    step.reset = backOut;
    return step;
}

Step newsTopic() {
    Step step;
    step.name = "news-topic";
    step.play = [](Driver& d) {
        if (!showNewsList(d, 2)) return false;
        auto news = newsScreen();
        auto loaded = [&] { return !news->newsfeedsCommentsLoading && !news->newsfeedsComments.empty(); };
        if (!d.waitUntil("the comments feed", loaded, 15)) return false;
        std::size_t index = 0;
        while (index < news->newsfeedsComments.size() && news->newsfeedsComments[index]->type.toString() != "topic") ++index;
        if (index == news->newsfeedsComments.size() || !news->WallTableComments) return false;
        if (!tapRow(d, *news->WallTableComments, {0, static_cast<int>(index)})) return false;
        if (!d.waitForNotification(kTopicCommentsDidLoaded, 15)) return false;
        d.wait(1.0);
        return shownScreen<TopicCommentsViewController>() != nullptr;
    };
    step.reset = backOut;
    return step;
}

}  // namespace

std::vector<Step> pagesAndThreadsSteps() {
    return {profileInfo(), statusEditor(), groupMembers(), boardTopics(), newTopic(),
            videoComments(), poll(), feedbackUsers(), newsTopic()};
}

}  // namespace tour
