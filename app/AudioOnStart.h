#pragma once
// The audio screens in the places that reach them: the audio list and picker roles, the player
// screen for the phone root's upward swipe over the Media tab.
namespace app {

void installAudioScreens();

}  // namespace app
