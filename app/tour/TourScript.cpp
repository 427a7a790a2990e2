#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"

namespace tour {

std::vector<Step> script() {
    std::vector<Step> steps;
    auto add = [&steps](std::vector<Step> more) {
        for (auto& s : more) steps.push_back(std::move(s));
    };
    // One line per screen, in the order a person would meet them.
    add(shellSteps());
    add(tabletSteps());
    add(dialogsSteps());
    add(chatSteps());
    add(newsSteps());
    add(callSteps());
    add(profileSteps());
    add(peopleSteps());
    add(loginSteps());
    add(mediaTabSteps());
    add(commentsSteps());
    add(composerSteps());
    add(mediaLibrarySteps());
    add(friendRequestsSteps());
    add(groupsSteps());
    add(chatMenuSteps());
    add(wallComposerSteps());
    add(conversationSteps());
    add(newsPhotoSteps());
    add(mediaListsSteps());
    add(pagesAndThreadsSteps());
    add(outsideVideoSteps());
    return steps;
}

}  // namespace tour
