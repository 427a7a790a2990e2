#pragma once
// Hands an address to the desktop's own handler (mail, browser, dialler). Only mailto, http,
// https and tel addresses are handed on, and always as one argument of a program started
// without a shell, so nothing in the address can become a command. Until a launcher is
// installed (the program installs the desktop one at start) nothing is started and open()
// answers false; tests install one that records the argument vector.
//
// The handler is xdg-open, or the program named by the environment variable TAMOR_URL_OPENER
// (a test points it at a script that writes down its arguments, so no browser starts).
#include <functional>
#include <string>
#include <vector>

namespace core {

class SystemOpener {
public:
    // Told on the main run loop once the handler has finished: true when it exited with 0.
    using Done = std::function<void(bool ok)>;
    // Starts argv[0] with argv; true when it was started. Calls done (when given) later.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, Done done)>;

    // True for the schemes handed on (compared without regard to case).
    static bool isAllowed(const std::string& url);
    // The argument vector for url, or empty when the address is not handed on.
    static std::vector<std::string> argumentsFor(const std::string& url);
    // Hands the address on; false when it is refused, no launcher is installed or nothing
    // could be started. A handler that then fails is logged and told to done.
    static bool open(const std::string& url, Done done = {});

    static void setLauncher(Launcher launcher);
    static bool hasLauncher();
    // Starts the program through posix_spawnp (no shell) and does not wait for it: the main run
    // loop looks for its exit, logs a failure and tells done.
    static bool spawnDetached(const std::vector<std::string>& argv, Done done);
};

}  // namespace core
