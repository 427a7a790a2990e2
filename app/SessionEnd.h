#pragma once
// What the program stops at logout besides the shell's roots and stores: the call under way,
// the news lists and their refresh timer, and a comments screen the command line opened.
namespace app {

void endSessionWork();

}  // namespace app
