#pragma once
// Hands an address to the desktop's own handler (mail, browser, dialler). Only mailto, http,
// https and tel addresses are handed on, and always as one argument of a program started
// without a shell, so nothing in the address can become a command. Until a launcher is
// installed (the program installs the desktop one at start) nothing is started; tests install
// one that records the argument vector.
#include <functional>
#include <string>
#include <vector>

namespace core {

class SystemOpener {
public:
    // Starts argv[0] with argv; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // True for the schemes handed on (compared without regard to case).
    static bool isAllowed(const std::string& url);
    // The argument vector for url, or empty when the address is not handed on.
    static std::vector<std::string> argumentsFor(const std::string& url);
    // Hands the address on; false when it is refused or nothing could be started.
    static bool open(const std::string& url);

    static void setLauncher(Launcher launcher);
    // Starts the program through posix_spawnp (no shell) and does not wait for it.
    static bool spawnDetached(const std::vector<std::string>& argv);
};

}  // namespace core
