#include "views/UIButtonHL.h"

void UIButtonHL::setHighlighted(bool highlighted) {
    ui::Button::setHighlighted(highlighted);
    highlightTaggedLabels(highlighted);
}

void UIButtonHL::setSelected(bool selected) {
    ui::Button::setSelected(selected);
    highlightTaggedLabels(selected);
}

void UIButtonHL::highlightTaggedLabels(bool on) {
    for (auto& view : subviews()) {
        if (view->tag() == 0) continue;
        if (auto* label = dynamic_cast<ui::Label*>(view.get())) label->setHighlighted(on);
    }
}
