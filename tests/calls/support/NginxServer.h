#pragma once
// The call media server for tests and benchmarks: nginx with its RTMP module, started from the
// configuration the project ships, on a free loopback port, in a folder of its own, and stopped
// (killed if need be) when the object goes.
#include <string>
#include <sys/types.h>

#include "tests/support/TestSupport.h"

namespace callstest {

class NginxServer {
public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";
    static constexpr const char* kApplication = "call";

    NginxServer() = default;
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Starts the server and waits until it accepts connections. On failure returns false with
    // the reason in error().
    bool start();
    void stop();

    int port() const { return port_; }
    // rtmp://127.0.0.1:<port>/call
    std::string url() const;
    const std::string& error() const { return error_; }
    // The server's error log, for a failing test's message.
    std::string log() const;

private:
    bool startOnce();

    testsupport::TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

}  // namespace callstest
