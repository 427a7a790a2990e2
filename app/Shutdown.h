#pragma once

namespace app {

// Ends every thread of the process before main returns, once the main loop has stopped: the
// open screens are closed first (drafts written), then the
// network thread (its transfers dropped), the audio relay, then every serial queue (the JSON
// processing, image, operation and cache queues) after what they hold has run, so that no
// thread runs into statics being torn down.
void shutDown();

}  // namespace app
