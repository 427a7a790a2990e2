#pragma once
// What the photo viewer's action sheet does with a photo beyond saving it: forward it in a
// message (the forward-to picker, opened beside the pane the viewer came from on the tablet,
// pushed on the phone) and copy its link to the pasteboard. Main thread only.
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

class TamorPhoto;

namespace photo_sharing {

// Opens the forward-to picker with the photo. from: the viewer (its opening view places the
// picker on the tablet) or any screen on a navigation stack. Nothing when no picker is installed.
void forwardInMessage(const std::shared_ptr<TamorPhoto>& photo, const ui::ViewControllerPtr& from);

// Puts the address on the general pasteboard.
void copyLink(const std::string& url);

}  // namespace photo_sharing
