#pragma once
// The application's network activity indicator, as a flag: the transport switches it on the
// main thread, and the application's status display reads it (or is told through the observer).
#include <functional>

namespace net {

void setNetworkActivityIndicatorVisible(bool visible);
bool isNetworkActivityIndicatorVisible();
// Called with each change of the flag; one observer, replaced by the next (none clears it).
void setNetworkActivityIndicatorObserver(std::function<void(bool visible)> observer);

}  // namespace net
