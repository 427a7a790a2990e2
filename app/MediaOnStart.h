#pragma once
// The media library's screens in the places that reach them: the Media tab's photo albums, the
// albums, picker and viewer roles that earlier subsystems call, the photo viewer of tapped
// photo attachments, the comments screen the viewer opens, and the logout reset of the media
// data layer.
namespace app {

void installMediaScreens();

}  // namespace app
