#pragma once
// The settings screen's neighbours: the member's profile reloaded and the new profile photo
// uploaded by the people data layer, the audio cache emptied by the shared player.
namespace app {

void installSettingsServices();

}  // namespace app
