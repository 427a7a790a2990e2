#pragma once
// A virtual X display for one test: Xvfb started on a number it picks itself (-displayfd), so
// parallel tests never collide, and stopped when the object goes.
#include <string>
#include <sys/types.h>

namespace testsupport {

class XvfbServer {
public:
    // True when Xvfb is on the PATH.
    static bool installed();
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testsupport
