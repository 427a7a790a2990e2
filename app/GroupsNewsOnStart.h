#pragma once
// After sign-in: the member's groups through the groups data controller ("groups: N") and the
// News tab's first news page ("news: N items"), one line each.
#include <memory>

class NewsViewController;

namespace app {

void loadGroupsAndNewsOnStart();

// The phone root's News tab while signed in, or none.
std::shared_ptr<NewsViewController> newsLists();
// Logout: stops listening for the first page (the root closes the tab itself).
void closeNewsLists();

}  // namespace app
