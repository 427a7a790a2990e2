#pragma once
// Device set-up and text measuring for the cell layout tests: the expected heights are built
// from what the text measuring gives for the same text, so the tests hold on any font build.
#include <gtest/gtest.h>

#include <string>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/core/Device.h"
#include "platform/core/Json.h"

namespace posts_test {

// Runs the test as the given device, restoring the previous one afterwards.
class DeviceScope {
public:
    explicit DeviceScope(const core::DeviceProfile& p) : saved_(*core::Device::profile()) { core::Device::configure(p); }
    ~DeviceScope() { core::Device::configure(saved_); }

private:
    core::DeviceProfile saved_;
};

// Uncut portrait and landscape heights of a text in Helvetica of the size.
inline FastAttributedStringSize measured(const std::string& text, double points, float portrait, float landscape) {
    auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(text, gfx::Font::systemFont(points));
    return UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        s, portrait, landscape, false);
}

inline core::Json json(const char* text) { return core::Json::parse(text); }

}  // namespace posts_test
