#pragma once
// A segmented control drawn with the application's own bar-button artwork: one custom button
// per segment, side by side over the control's width, the selected one shown pressed. Touching
// a segment selects it and sends the value-changed action, also when it was already selected.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

class UISegmentedControlMy : public ui::Control {
public:
    // Clear, with two segments and the first selected (its action goes to no one yet), as
    // when loaded from an interface file.
    static std::shared_ptr<UISegmentedControlMy> create(const ui::Rect& frame = {});
    explicit UISegmentedControlMy(const ui::Rect& frame) : ui::Control(frame) {}
    ~UISegmentedControlMy() override;

    // The segment buttons in order; each carries its index as its tag.
    const std::vector<std::shared_ptr<ui::Button>>& segments() const { return segments_; }
    int segmentCount() const { return segmentCount_; }
    int selectedSegmentIndex() const { return selectedSegmentIndex_; }

    // Replaces every segment button with n new ones.
    void setSegmentCount(int n);
    // The touch-down action of a segment button.
    void selectSegment(ui::Button& button);
    // Selects and sends the value-changed action, even when the index did not change.
    void setSelectedSegmentIndex(int index);
    // Selects without sending any action.
    void setSelectedSegmentIndexNoAction(int index);
    // Normal-state title or image of one segment; an index outside the segments is ignored.
    void setTitleForIndex(const std::string& title, int index);
    void setImageForIndex(const gfx::Image& image, int index);

    void layoutSubviews() override;
    // Sizes, places and paints every segment for the current width, selection and status-bar
    // orientation.
    void updateButtons();

private:
    void init();
    ui::Button* segmentAt(int index) const;

    std::vector<std::shared_ptr<ui::Button>> segments_;
    int segmentCount_ = 0;
    int selectedSegmentIndex_ = 0;
};
