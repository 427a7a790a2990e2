#pragma once
// The comments screen's neighbours: the screens it opens (likers, the dialog picker, the photo
// viewer) and the movie player of the video row.
namespace app {

void installCommentsScreens();

}  // namespace app
