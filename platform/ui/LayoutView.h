#pragma once
// A plain view whose subviews are placed by its owner: containers lay out their bars and
// content from here. The handler must not hold the owner strongly (the owner holds the view).
#include <functional>

#include "platform/ui/View.h"

namespace ui {

class LayoutView : public View {
public:
    using View::View;
    void setLayoutHandler(std::function<void(LayoutView&)> handler) {
        onLayout_ = std::move(handler);
        setNeedsLayout();
    }
    void layoutSubviews() override {
        if (onLayout_) onLayout_(*this);
    }

private:
    std::function<void(LayoutView&)> onLayout_;
};

}  // namespace ui
