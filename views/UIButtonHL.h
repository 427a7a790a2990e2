#pragma once
// A button that lights up the labels laid inside it along with itself: pressing or selecting
// it highlights every label subview with a non-zero tag (tag 0 marks labels left alone).
#include "platform/ui/Button.h"

class UIButtonHL : public ui::Button {
public:
    using ui::Button::Button;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    void highlightTaggedLabels(bool on);
};
