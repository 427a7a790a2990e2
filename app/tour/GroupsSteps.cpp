// Communities: the signed-in member's groups list from the own page's counter, then a board
// topic's thread opened at its newest page from the club's board, with an answer being written;
// each closed again before the next.
#include <memory>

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
        // The club from the member's communities (the tablet's Groups row), its board from the
        // page's counter, the topic's row that opens it at its newest page.
        if (isTablet(d)) {
            backToMain(d, 5);
            if (!chooseMenuRow(d, "Groups")) return false;
        } else if (!openGroups(d)) {
            return false;
        }
        if (!d.waitForView(kClubName, 15)) return false;
        d.wait(0.5);
        if (!d.tap(kClubName)) return false;
        auto page = [] { return std::dynamic_pointer_cast<WallViewController>(frontScreen()); };
        if (!d.waitUntil("the club's page", [&] { return page() != nullptr; }, 10) || !waitForWallPage(d)) return false;
        d.wait(0.5);
        if (!tapPageCounter(d, "top") || !d.waitForNotification(kGroupTopicsDidFinishLoading, 15)) return false;
        d.wait(0.8);
        auto board = std::dynamic_pointer_cast<GroupTopicsViewController>(frontScreen());
        if (!board || !board->table) return false;
        int section = -1;
        for (std::size_t i = 0; i < board->getGroupsArray.size(); ++i)
            if (board->getGroupsArray[i] && board->getGroupsArray[i]->tid.toInt64() == kTopic) section = static_cast<int>(i);
        if (section < 0 || !tapListRow(d, *board->table, {section, 1}, 0.75)) return false;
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
        // What was written goes key by key; a tap on the thread closes the bar.
        if (auto thread = openThread(); thread && thread->MessageField) {
            const std::string written = thread->MessageField->text();
            if (!written.empty() && !d.type(std::string(written.size(), '\b'))) return false;
            if (thread->table && !tapView(d, thread->table.get())) return false;
        }
        d.wait(0.5);
        backToMain(d, 5);
        return true;
    };
    return {groups, topic};
}

}  // namespace tour
