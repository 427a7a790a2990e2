#pragma once
// The Messages tab of the phone root and the dialogs list of the tablet menu: the dialogs
// screen, installed into the shell before the roots are built.
namespace app {

void installDialogsTab();

}  // namespace app
