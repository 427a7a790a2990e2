#pragma once
// The input bar under a comment thread, shown while the member writes: a field that grows to
// three lines, clipped to its rounded background, and the Send button. The screen keeps the
// views and lays its list out around the bar; these make the views, place them inside the bar
// and read the keyboard's notifications the same way for every thread.
#include <memory>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Types.h"
#include "platform/ui/Button.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace comment_input_bar {

struct Parts {
    std::shared_ptr<ui::View> bar;
    std::shared_ptr<ui::View> clipping;
    std::shared_ptr<ui::ImageView> background;
    std::shared_ptr<ui::GrowingTextView> field;
    std::shared_ptr<ui::Button> send;
};

// The bar `width` wide along the bottom of a view `height` high, transparent until writing
// starts; `send` is the screen's Send button with its action already set.
Parts make(double width, double height, std::shared_ptr<ui::Button> send);

// The field's placeholder, one to three lines, font and insets, reporting to `delegate`.
void setUpField(ui::GrowingTextView& field, const std::shared_ptr<ui::GrowingTextViewDelegate>& delegate);

// Places the background, the field and Send inside a bar `barWidth` wide for a field
// `fieldHeight` high (34 for one line); the screen has placed the bar itself. With `retype` the
// field sets its text again, so that it measures its lines at the new width.
void layout(const Parts& parts, double barWidth, double fieldHeight, bool retype);

// Whether the text holds more than spaces and line feeds: what Send needs to be enabled.
bool hasText(const std::string& text);

// How long the keyboard's move lasts (a quarter second when the notification does not say).
double keyboardDuration(const core::Notification& n);

// Reads the keyboard's size into `keyboardSize` when the notification carries its frame, and
// answers how much more room it takes than the `portrait` or `landscape` height the layout
// assumes (none on a tablet).
double keyboardExtraSpace(const core::Notification& n, ui::Size& keyboardSize, double portrait, double landscape);

}  // namespace comment_input_bar
