#pragma once
// Small helpers every suite may use: a fresh temporary folder, the source tree's paths.
#include <filesystem>
#include <string>

namespace testsupport {

// A new empty folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The repository's resources folder.
std::filesystem::path resourcesDir();

}  // namespace testsupport
