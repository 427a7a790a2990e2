// The crawl on the phone and on the tablet, in both orientations: the program exits cleanly
// (no crash, no sanitizer report, no stalled main loop, no window it could not leave, no tap
// without effect outside the reviewed list) and its report shows that it went somewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Device {
    const char* idiom;
    const char* orientation;
};

class CrawlRun : public ::testing::TestWithParam<Device> {};

int countLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) ++n;
    return n;
}

TEST_P(CrawlRun, ReachesScreensAndFindsNoUnreviewedDeadEnd) {
    ASSERT_TRUE(std::getenv("TAMOR_BINARY_DIR"));
    const std::string run = std::string(GetParam().idiom) + "-" + GetParam().orientation;
    const fs::path dir = fs::path(std::getenv("TAMOR_BINARY_DIR")) / "tests/crawl" / run;
    fs::remove_all(dir);
    const std::string command = "'" + std::string(std::getenv("TAMOR_BINARY_DIR")) + "/app/tamor' --crawl '" +
                                dir.string() + "' --idiom " + GetParam().idiom + " --orientation " +
                                GetParam().orientation + " 2>&1";
    std::string output;
    int status = -1;
    const auto start = std::chrono::steady_clock::now();
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        status = pclose(pipe);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("crawl, %s: %.1f s\n", run.c_str(), seconds);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("crawl: failed:"), std::string::npos) << output;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(output.find(report), std::string::npos) << report << "\n" << output;

    std::ifstream in(dir / "crawl.md");
    ASSERT_TRUE(in) << "no crawl.md\n" << output;
    std::stringstream report;
    report << in.rdbuf();
    // Somewhere to go: the main screens and what they open, and many controls on them.
    const std::string text = report.str();
    EXPECT_GE(countLines(text, "- "), 8) << text;
    EXPECT_GE(countLines(text, "| "), 40) << text;
    EXPECT_NE(text.find("## Failures\n\nNone."), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Crawl, CrawlRun,
                         ::testing::Values(Device{"phone", "portrait"}, Device{"phone", "landscape"},
                                           Device{"tablet", "portrait"}, Device{"tablet", "landscape"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.idiom) + "_" + info.param.orientation;
                         });

}  // namespace
