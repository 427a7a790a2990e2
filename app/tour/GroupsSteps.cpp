// Communities: the signed-in member's groups list from the own page's counter, then a board
// topic's thread opened at its newest page from the club's board, with an answer being written;
// each closed again before the next.
#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorTopic.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"
#include "walls/GroupsNotifications.h"
#include "walls/GroupTopicsViewController.h"
#include "walls/GroupsViewController.h"
#include "walls/TopicCommentsViewController.h"
#include "walls/WallViewController.h"

namespace tour {
namespace {

// Of the demo world: a topic of the film club's board with a few comments.
constexpr std::int64_t kClub = 30001;
constexpr const char* kClubName = "Клуб любителей кино";
constexpr std::int64_t kTopic = 3;

std::shared_ptr<TopicCommentsViewController> openThread() {
    return std::dynamic_pointer_cast<TopicCommentsViewController>(frontScreen());
}

// The member's communities, as the own page's counter opens them.
bool openGroups(Driver& d) {
    backToMain(d, 5);
    if (!showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
    d.wait(0.5);
    if (!tapPageCounter(d, "g")) return false;
    return d.waitForNotification(kGroupsDidFinishLoading, 15);
}

}  // namespace

std::vector<Step> groupsSteps() {
    Step groups;
    groups.name = "groups";
    groups.play = [](Driver& d) {
        if (!openGroups(d)) return false;
        d.wait(1.0);
        return true;
    };
    groups.reset = [](Driver& d) {
        backToMain(d, 5);
        return true;
    };

    Step topic;
    topic.name = "topic";
    topic.play = [](Driver& d) {
        // The club's page from the member's communities, its board, then the topic at its newest
        // page (the second line of a topic's entry opens it there).
        if (!openGroups(d) || !d.waitForView(kClubName, 10) || !d.tap(kClubName)) return false;
        auto clubPage = [] {
            auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
            return page && page->ownerGroup() && page->ownerGroup()->gid.toInt64() == kClub && !page->loading &&
                   page->wallPostsUpdateTime > 0;
        };
        if (!d.waitUntil("the club's page", clubPage, 15)) return false;
        d.wait(0.8);
        if (!tapPageCounter(d, "top")) return false;
        std::shared_ptr<GroupTopicsViewController> board;
        auto listed = [&] {
            board = std::dynamic_pointer_cast<GroupTopicsViewController>(frontScreen());
            if (!board) return false;
            for (const auto& t : board->getGroupsArray)
                if (t && t->tid.toInt64() == kTopic) return true;
            return false;
        };
        if (!d.waitUntil("the board's topics", listed, 15)) return false;
        d.wait(0.5);
        int section = 0;
        while (board->getGroupsArray[static_cast<std::size_t>(section)]->tid.toInt64() != kTopic) ++section;
        if (!tapListRow(d, *board->table, {section, 1})) return false;
        if (!d.waitForNotification(kTopicCommentsDidLoaded, 15)) return false;
        d.wait(1.0);
        auto thread = openThread();
        if (!thread || !tapView(d, thread->NewMessageButton.get())) return false;
        d.wait(0.5);
        if (!d.type("Count me in")) return false;
        d.wait(0.5);
        return true;
    };
    topic.reset = [](Driver& d) {
        // A tap on the thread puts the answer away.
        if (auto thread = openThread(); thread && thread->table) tapView(d, thread->table.get());
        d.wait(0.5);
        backToMain(d, 5);
        return true;
    };
    return {groups, topic};
}

}  // namespace tour
