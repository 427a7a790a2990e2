#pragma once
// Compares a rendered image with a reference PNG kept in the source tree, within a small mean
// difference so that font rasterising noise does not fail. The image is also written to
// <build>/snapshots/ for a look. With TAMOR_UPDATE_SNAPSHOTS=1 the reference is written
// instead (look at it before committing it) and the test is skipped.
// Header-only: only suites that link gfx include it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/Image.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

inline void expectMatchesReference(const gfx::Image& image, const std::string& pathInSource,
                                   double tolerance = 0.002) {
    std::filesystem::path reference = resourcesDir().parent_path() / pathInSource;
    if (const char* out = std::getenv("TAMOR_BINARY_DIR")) {
        std::filesystem::path dir = std::filesystem::path(out) / "snapshots";
        std::filesystem::create_directories(dir);
        image.writePNG((dir / reference.filename()).string());
    }
    if (const char* update = std::getenv("TAMOR_UPDATE_SNAPSHOTS"); update && std::string(update) == "1") {
        ASSERT_TRUE(image.writePNG(reference.string()));
        GTEST_SKIP() << "reference written to " << reference;
    }
    std::string error;
    auto expected = gfx::Image::fromFile(reference.string(), &error);
    ASSERT_TRUE(expected) << error;
    EXPECT_EQ(expected->pixelWidth(), image.pixelWidth());
    EXPECT_EQ(expected->pixelHeight(), image.pixelHeight());
    EXPECT_LT(image.differenceFrom(*expected), tolerance);
}

}  // namespace testsupport
