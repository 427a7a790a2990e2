#pragma once
// After sign-in: the member's groups through the groups data controller ("groups: N") and the
// first news page through the news lists ("news: N items"), one line each.
#include <memory>

class NewsViewController;

namespace app {

void loadGroupsAndNewsOnStart();

// The news lists the program keeps while signed in, or none.
std::shared_ptr<NewsViewController> newsLists();
// Logout: stops their refresh timer and lets them go.
void closeNewsLists();

}  // namespace app
