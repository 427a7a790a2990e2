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
constexpr std::int64_t kTopic = 3;
constexpr int kTopicComments = 8;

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
        backToMain(d, 5);
        auto shown = std::make_shared<TamorTopic>();
        shown->tid = kTopic;
        shown->comments = kTopicComments;
        shown->title = "Что посмотреть на выходных?";
        auto thread = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(shown, kClub, true);
        if (!showInFront(d, thread) || !d.waitForNotification(kTopicCommentsDidLoaded, 15)) return false;  // not yet through input: issue 54, item 12
        d.wait(1.0);
        thread->newMessageButtonPressed();  // not yet through input: issue 54, item 12
        d.wait(0.5);
        if (!d.type("Count me in")) return false;
        d.wait(0.5);
        return true;
    };
    topic.reset = [](Driver& d) {
        if (auto thread = openThread()) thread->cancelButtonPressed();  // not yet through input: issue 54, item 12
        d.wait(0.5);
        backToMain(d, 5);
        return true;
    };
    return {groups, topic};
}

}  // namespace tour
