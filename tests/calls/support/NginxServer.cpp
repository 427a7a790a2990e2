#include "tests/calls/support/NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace callstest {
namespace {

constexpr const char* kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

}  // namespace

int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(s);
    return port;
}

NginxServer::~NginxServer() { stop(); }

std::string NginxServer::url() const {
    return "rtmp://127.0.0.1:" + std::to_string(port_) + "/" + kApplication;
}

std::string NginxServer::log() const { return readFile(dir_.path() / "error.log"); }

bool NginxServer::start() {
    if (::access(kBinary, X_OK) != 0) {
        error_ = std::string(kBinary) + " is missing: install nginx-light and libnginx-mod-rtmp (scripts/install-deps.sh)";
        return false;
    }
    if (::access(kModule, R_OK) != 0) {
        error_ = std::string(kModule) + " is missing: install libnginx-mod-rtmp (scripts/install-deps.sh)";
        return false;
    }
    // The port was free when picked; another process may take it before nginx binds it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce()) return true;
        stop();
    }
    return false;
}

bool NginxServer::startOnce() {
    port_ = freeLoopbackPort();
    std::string config = readFile(testsupport::resourcesDir() / "rtmp" / "nginx.conf.in");
    if (config.empty()) {
        error_ = "cannot read resources/rtmp/nginx.conf.in";
        return false;
    }
    replaceAll(config, "@MODULE@", kModule);
    replaceAll(config, "@DIR@", dir_.str());
    replaceAll(config, "@PORT@", std::to_string(port_));
    const std::string configPath = (dir_.path() / "nginx.conf").string();
    std::ofstream(configPath) << config;
    const std::string errorLog = (dir_.path() / "error.log").string();

    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        error_ = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        // nginx must not outlive a test process that dies.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::execl(kBinary, kBinary, "-p", dir_.str().c_str(), "-e", errorLog.c_str(), "-c", configPath.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "nginx exited at start: " + log();
            return false;
        }
        if (accepts(port_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error_ = "nginx did not accept connections within 10 s: " + log();
    return false;
}

void NginxServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace callstest
