#pragma once
// The crawl: from each main screen (the phone's tabs, the tablet's menu rows) it visits every
// screen it can reach within a few taps and taps each control it finds there once, only
// through the screen's touch path, as a finger would. After each tap it sees what followed (a
// screen, an overlay, a request to the service, a changed picture, or nothing) and returns to
// the screen before: with the overlay's Cancel, the Back button, a presented screen's Close, or
// by starting that main screen afresh and tapping its way back. It writes DIR/crawl.md.
//
// It fails on a tap that does nothing and is not in the reviewed list, on an overlay no input
// can leave, on a main loop kept busy for two seconds, and on a main screen it cannot get back
// to. Controls that destroy (Log out, Delete, Remove) are tapped, and the confirmation they ask
// for is answered with its Cancel; a sheet's or alert's destroying button itself is not tapped.
#include <functional>
#include <string>

#include "platform/core/Json.h"

namespace crawl {

struct CrawlOptions {
    std::string dir;
    // The built-in simulator's control actions: the crawl counts the requests it received.
    std::function<core::Json(const std::string& action, const core::Json& body)> control;
    std::function<void()> rotated;
    // How long the whole crawl may take, in real seconds: a safety bound far above what the
    // bounded number of taps takes.
    double budget = 170;
};

// Answers the number of failures (0: the crawl passed).
int run(const CrawlOptions& options);

}  // namespace crawl
