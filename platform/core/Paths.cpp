#include "platform/core/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace core {
namespace {

struct State {
    std::mutex mutex;
    std::string dataDir;
    bool documentsReady = false;
    bool cachesReady = false;
};

State& state() {
    static State s;
    return s;
}

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::string xdgDir(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
    return homeDir() + "/" + fallback;
}

std::string folder(bool documents) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::string path;
    if (!s.dataDir.empty()) path = s.dataDir + (documents ? "/Documents" : "/Caches");
    else if (documents) path = xdgDir("XDG_DATA_HOME", ".local/share") + "/tamor";
    else path = xdgDir("XDG_CACHE_HOME", ".cache") + "/tamor";
    bool& ready = documents ? s.documentsReady : s.cachesReady;
    if (!ready) {
        ready = makeDirectories(path);
        if (!ready) logError("cannot create the folder " + path);
        // A folder left by an earlier run with wider rights is narrowed too: it holds the
        // member's messages and settings.
        else if (chmod(path.c_str(), 0700) != 0) logWarning("cannot make the folder " + path + " private");
    }
    return path;
}

}  // namespace

bool makeDirectories(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (!makeDirectories(path.substr(0, slash))) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0) {
        // Made meanwhile by another thread or process: fine when it is a folder.
        return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    // mkdir's mode passes through the umask; only the owner may read what lands here.
    return chmod(path.c_str(), 0700) == 0;
}

void Paths::configure(const std::string& dataDir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir = dataDir;
    while (s.dataDir.size() > 1 && s.dataDir.back() == '/') s.dataDir.pop_back();
    s.documentsReady = false;
    s.cachesReady = false;
}

std::string Paths::dataDir() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.dataDir;
}

std::string Paths::documents() { return folder(true); }
std::string Paths::caches() { return folder(false); }

}  // namespace core
