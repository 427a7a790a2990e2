#pragma once
// An interface through which a lower folder reaches a higher one (a screen factory, an engine,
// a clean-up), filled by the program at start. A seam declares itself beside the slot it
// names, with its name and how to tell it is filled:
//
//     inline const core::Seam callScreensSeam{"CallScreens", [] { return CallScreens::shared() != nullptr; }};
//
// Declaring it registers it in a process-wide list, so the program's start-up check sees every
// seam linked into it without a list of its own. A seam left empty makes its callers do
// nothing; the check names each one.
#include <functional>
#include <string>
#include <vector>

namespace core {

class Seam {
public:
    Seam(std::string name, std::function<bool()> installed);
    ~Seam();
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    const std::string& name() const { return name_; }
    bool isInstalled() const { return installed_(); }

    // The names of every registered seam, sorted.
    static std::vector<std::string> names();
    // The names of those still empty, sorted.
    static std::vector<std::string> emptyNames();
    // Logs "seam empty: <name>" for each of them.
    static void logEmpty();

private:
    std::string name_;
    std::function<bool()> installed_;
};

}  // namespace core
