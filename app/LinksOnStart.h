#pragma once
// Every tap in an attachment block or a rich text reaches the messaging engine: installs the
// engine as the attachment views' engine, and the screens it opens for links (walls, comments,
// the browser, the news search, the player, the loading overlay and its alerts).
namespace app {

void installLinks();

}  // namespace app
