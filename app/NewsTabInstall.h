#pragma once
// The News tab of the phone root and the news and Answers rows of the tablet menu: the news
// screen, fetching through the people data layer, installed into the shell before the roots
// are built.
namespace app {

void installNewsTab();

}  // namespace app
