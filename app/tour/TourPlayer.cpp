#include "app/tour/TourPlayer.h"

#include <filesystem>

#include "app/tour/ProgramDriver.h"
#include "app/tour/TourStep.h"
#include "platform/core/Log.h"
#include "platform/ui/ScreenImage.h"

namespace tour {

namespace {
// Long enough for pictures from the simulator to arrive and animations to end.
constexpr double kSettleTimeout = 8;
}  // namespace

std::string pictureName(const std::string& step, core::Idiom idiom, core::Orientation orientation) {
    return step + (idiom == core::Idiom::Tablet ? "-tablet" : "-phone") +
           (core::isLandscape(orientation) ? "-landscape" : "-portrait") + ".png";
}

int play(const PlayOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.dir, ec);
    auto steps = script();
    if (ec) {
        core::logError("tour: cannot create " + options.dir + ": " + ec.message());
        return static_cast<int>(steps.size());
    }
    ProgramDriver driver(options.rotated, options.control);
    int failed = 0;
    for (auto& step : steps) {
        const bool tablet = driver.idiom() == core::Idiom::Tablet;
        if (tablet ? !step.tablet : !step.phone) continue;
        if (core::isLandscape(driver.orientation()) && !step.landscape) continue;
        driver.beginStep();
        bool ok = step.play && step.play(driver) && driver.settle(kSettleTimeout);
        std::string error = driver.lastError();
        if (ok) {
            const auto path = std::filesystem::path(options.dir) / pictureName(step.name, driver.idiom(), driver.orientation());
            ok = ui::screenImage(options.scale).writePNG(path.string(), &error);
            if (options.stepDone) options.stepDone();
        }
        if (ok && step.reset) {
            ok = step.reset(driver);
            if (!ok) error = "reset: " + driver.lastError();
        }
        if (ok) {
            core::logInfo("tour: " + step.name + " ok");
        } else {
            ++failed;
            core::logError("tour: " + step.name + " failed: " + (error.empty() ? "the step said no" : error));
        }
    }
    return failed;
}

}  // namespace tour
