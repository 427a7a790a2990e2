// The tour on the phone and on the tablet, in both orientations: every step succeeds and every
// picture matches its reference in tests/tour/reference within the tolerance. A differing
// picture fails and leaves the picture and its difference in the build's tests/tour/diff folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

#include "platform/gfx/Image.h"
#include "tests/support/TestSupport.h"
#include "tests/tour/PictureCompare.h"

namespace fs = std::filesystem;

namespace {

struct TourOutcome {
    int status = -1;
    std::string output;
    double seconds = 0;
};

TourOutcome runTour(const std::string& dir, const std::string& idiom, const std::string& orientation) {
    TourOutcome run;
    const std::string command = "'" + std::string(std::getenv("TAMOR_BINARY_DIR")) + "/app/tamor' --tour '" + dir +
                                "' --idiom " + idiom + " --orientation " + orientation + " 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        run.status = pclose(pipe);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

struct Device {
    const char* idiom;
    const char* orientation;
};

class TourRun : public ::testing::TestWithParam<Device> {};

TEST_P(TourRun, EveryStepMatchesItsReference) {
    ASSERT_TRUE(std::getenv("TAMOR_BINARY_DIR") && std::getenv("TAMOR_SOURCE_DIR"));
    const std::string idiom = GetParam().idiom;
    const std::string orientation = GetParam().orientation;
    const std::string suffix = "-" + idiom + "-" + orientation + ".png";
    testsupport::TempDir out;
    TourOutcome run = runTour(out.str(), idiom, orientation);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_EQ(run.output.find(" failed: "), std::string::npos) << run.output;
    std::printf("tour, %s %s: %.1f s\n", idiom.c_str(), orientation.c_str(), run.seconds);

    const fs::path references = fs::path(std::getenv("TAMOR_SOURCE_DIR")) / "tests/tour/reference";
    const fs::path diffs = fs::path(std::getenv("TAMOR_BINARY_DIR")) / "tests/tour/diff";
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out.path())) {
        const std::string name = entry.path().filename().string();
        written.insert(name);
        const std::string step = name.substr(0, name.size() - suffix.size());
        EXPECT_NE(run.output.find("tour: " + step + " ok"), std::string::npos) << name;
        auto actual = gfx::Image::fromFile(entry.path().string());
        ASSERT_TRUE(actual) << name;
        auto reference = gfx::Image::fromFile((references / name).string());
        if (!reference) {
            ADD_FAILURE() << "no reference for " << name << ": run scripts/tour-references.sh and review the pictures";
            continue;
        }
        auto c = tourtest::comparePictures(*actual, *reference);
        if (c.same) continue;
        fs::create_directories(diffs);
        const std::string base = name.substr(0, name.size() - 4);
        actual->writePNG((diffs / name).string());
        tourtest::differencePicture(*actual, *reference).writePNG((diffs / (base + "-diff.png")).string());
        ADD_FAILURE() << name << ": " << c.reason << "; see " << (diffs / (base + "-diff.png")).string();
    }
    EXPECT_FALSE(written.empty()) << run.output;
    // A step that no longer runs leaves its reference behind.
    for (const auto& entry : fs::directory_iterator(references)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            EXPECT_TRUE(written.count(name)) << name << " has a reference but the tour did not write it";
        }
    }
}

// Named after the device and orientation: CTest runs each as an entry of its own by that name,
// so the four tours play side by side.
INSTANTIATE_TEST_SUITE_P(Tour, TourRun,
                         ::testing::Values(Device{"phone", "portrait"}, Device{"phone", "landscape"},
                                           Device{"tablet", "portrait"}, Device{"tablet", "landscape"}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(info.param.idiom) + "_" + info.param.orientation;
                         });

}  // namespace
