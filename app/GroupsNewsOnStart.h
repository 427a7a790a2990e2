#pragma once
// After sign-in: the member's groups through the groups data controller ("groups: N") and the
// first news page through the news lists ("news: N items"), one line each.
namespace app {

void loadGroupsAndNewsOnStart();

}  // namespace app
