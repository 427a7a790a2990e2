#pragma once
// The likers' reposts tab shows each repost as the news screens' post row with its last comment.
namespace app {

void installRepostRows();

}  // namespace app
