#pragma once
// The song-position slider: dragging sideways moves the value at a speed that drops in bands
// the further the finger is above or below where the thumb was grabbed, so the member can
// scrub coarsely near the track and finely away from it. Coming back towards that line draws
// the value back towards where the sideways movement alone would have put it.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Archiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

inline constexpr const char* kSongSliderThumbPressed = "songSliderThumbPressed";
inline constexpr const char* kSongSliderThumbReleased = "songSliderThumbReleased";

class UISliderDragging : public ui::Slider {
public:
    // Made in code: the default bands and no highlight button.
    explicit UISliderDragging(const ui::Rect& frame);
    // Made from a stored description (as the player screen is): the bands stored under
    // "scrubbingSpeeds" and "scrubbingSpeedChangePositions" when both are present and usable,
    // else the defaults; with the highlight button that the owner places over the thumb.
    static std::shared_ptr<UISliderDragging> initWithCoder(const ui::Rect& frame, const core::Unarchiver& coder);
    void encodeWithArchiver(core::Archiver& archiver) const;

    static std::vector<float> defaultScrubbingSpeeds();
    static std::vector<float> defaultScrubbingSpeedChangePositions();
    // The index of the first position greater than offset, or nullopt when none is.
    static std::optional<std::size_t> indexOfLowerScrubbingSpeedForOffset(const std::vector<float>& positions,
                                                                          float offset);

    const std::shared_ptr<ui::Button>& highLightButton() const { return highLightButton_; }
    bool isDragging() const { return isDragging_; }
    float realPositionValue() const { return realPositionValue_; }
    float scrubbingSpeed() const { return scrubbingSpeed_.load(); }
    std::vector<float> scrubbingSpeeds() const;
    std::vector<float> scrubbingSpeedChangePositions() const;
    // Both lists at once; they must be of one length, positions ascending. False (and nothing
    // changed) otherwise.
    bool setScrubbingSpeedsAndChangePositions(std::vector<float> speeds, std::vector<float> positions);
    ui::Point beganTrackingLocation() const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    void layoutSubviews() override;

protected:
    bool beginTrackingWithTouch(const ui::Touch& touch, const ui::Event& event) override;
    bool continueTrackingWithTouch(const ui::Touch& touch, const ui::Event& event) override;
    void endTrackingWithTouch(const ui::Touch& touch, const ui::Event& event) override;

private:
    float firstSpeed() const;
    void fadeHighlight(double alpha);
    void placeHighlight();

    std::shared_ptr<ui::Button> highLightButton_;
    bool isDragging_ = false;
    float realPositionValue_ = 0;
    std::atomic<float> scrubbingSpeed_{1};
    mutable std::mutex mutex_;  // the lists and the starting point
    std::vector<float> scrubbingSpeeds_;
    std::vector<float> scrubbingSpeedChangePositions_;
    ui::Point beganTrackingLocation_;
};
