#pragma once
// A screen's root view that passes its layout on to the owning screen on systems of the 4.x
// line, which do not call the screen's layout callbacks themselves. Elsewhere it is a plain
// view.
#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class UIViewLayout : public ui::View {
public:
    using ui::View::View;

    // Not owned: the screen owns this view.
    std::shared_ptr<ui::ViewController> ownerViewController() const { return owner_.lock(); }
    void setOwnerViewController(const std::shared_ptr<ui::ViewController>& owner) { owner_ = owner; }

    void layoutSubviews() override;

private:
    std::weak_ptr<ui::ViewController> owner_;
};
