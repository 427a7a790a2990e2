#pragma once
#include <string>

namespace core {

// Where the client keeps its files. With a data folder (--data-dir DIR) the documents are in
// DIR/Documents and the caches in DIR/Caches; without one, $XDG_DATA_HOME/tamor and
// $XDG_CACHE_HOME/tamor (~/.local/share/tamor and ~/.cache/tamor by default). Each folder
// is created, owner-only (0700), the first time it is asked for. Thread-safe.
class Paths {
public:
    // Called at start; an empty dataDir chooses the XDG folders. Calling it again (tests)
    // switches to the new folders.
    static void configure(const std::string& dataDir);
    // The folder given to configure() ("" for the XDG folders).
    static std::string dataDir();
    static std::string documents();
    static std::string caches();
};

// Creates path and any missing parents; every folder created gets mode 0700 whatever the
// umask. False (with errno set) when it cannot be created or is not a folder.
bool makeDirectories(const std::string& path);

}  // namespace core
