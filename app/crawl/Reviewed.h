#pragma once
// Taps known to do nothing, and windows known to keep the input, each with why. The crawl
// fails on any other: an entry here is a decision someone read and signed, so keep it short,
// and take an entry out once what it names is mended.
#include <string>

namespace crawl {

// Why a tap on the control on the screen (classes as the crawl names them) may do nothing;
// empty when it may not.
std::string reviewedDeadEnd(const std::string& screen, const std::string& kind, const std::string& label);
// Why an overlay or a presented screen that no input leaves is known; empty when it is not.
// The crawl leaves it as its own way out should have (the sheet's Cancel, the screen's Close).
std::string reviewedLock(const std::string& overlay);
// Why a control is known to open a window that no input leaves and that the crawl cannot close
// either; empty when it is not. Such a control is reported, not tapped.
std::string reviewedLockingControl(const std::string& screen, const std::string& kind, const std::string& label);

}  // namespace crawl
