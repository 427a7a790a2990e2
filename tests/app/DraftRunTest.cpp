// What the member was writing in a conversation survives the end of the program: a quit with
// the dialog open, and a kill with -9 that gives the program no chance to close anything. Each
// run is a process of its own started as `tamor` starts (draft_run_child), driven with a
// finger and the keyboard.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

struct ChildRun {
    std::string output;
    int status = -1;
};

// Runs the child with its arguments; when `killOn` appears in what it prints, it is killed
// with SIGKILL there. A minute at most.
ChildRun runChild(const std::string& dataDir, const std::string& mode, const std::string& text = "",
             const std::string& killOn = "") {
    ChildRun run;
    const char* binaryDir = std::getenv("TAMOR_BINARY_DIR");
    if (!binaryDir) return run;
    const std::string program = std::string(binaryDir) + "/tests/app/draft_run_child";
    int fds[2];
    if (pipe(fds) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        alarm(60);
        execl(program.c_str(), program.c_str(), dataDir.c_str(), mode.c_str(), text.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    bool killed = false;
    while ((n = read(fds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.output.append(buffer, static_cast<size_t>(n));
        if (!killed && !killOn.empty() && run.output.find(killOn) != std::string::npos) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

TEST(DraftRun, ADraftTypedBeforeQuittingOrAKillIsInTheInputAtTheNextStart) {
    struct Case {
        const char* how;
        const char* mode;
        const char* killOn;
    };
    for (const Case& c : {Case{"quit", "exit", ""}, Case{"kill -9", "wait", "typed"}}) {
        SCOPED_TRACE(c.how);
        testsupport::TempDir data;
        const std::string typed = std::string("left unsent at ") + c.how;
        const ChildRun first = runChild(data.str(), c.mode, typed, c.killOn);
        if (c.killOn[0] != '\0') {
            ASSERT_NE(first.output.find(c.killOn), std::string::npos) << first.output;
            EXPECT_TRUE(WIFSIGNALED(first.status) && WTERMSIG(first.status) == SIGKILL) << first.output;
        } else {
            ASSERT_NE(first.output.find("exited"), std::string::npos) << first.output;
            EXPECT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.output;
        }
        const ChildRun next = runChild(data.str(), "show");
        EXPECT_NE(next.output.find("draft: " + typed + "\n"), std::string::npos) << next.output;
    }
}

}  // namespace
