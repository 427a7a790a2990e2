#pragma once

namespace app {

// Ends every thread of the process before main returns, once the main loop has stopped: the
// call's media threads, the open screens (closed, so drafts are written), the API calls in
// flight (cancelled and released), the network thread (its transfers dropped), the audio
// relay, the answers and pictures still waiting to be processed (dropped), then every serial
// queue after what it holds has run, so that no thread runs into statics being torn down.
void shutDown();

}  // namespace app
