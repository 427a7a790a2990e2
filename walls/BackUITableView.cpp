#include "walls/BackUITableView.h"

#include <algorithm>

void BackUITableView::layoutSubviews() {
    ui::TableView::layoutSubviews();
    if (!backGround1) return;
    const auto& subs = subviews();
    if (std::find(subs.begin(), subs.end(), backGround1) == subs.end()) return;
    if (toFront) {
        auto keep = backGround1;
        keep->removeFromSuperview();
        const std::size_t count = subviews().size() + 1;
        insertSubviewAtIndex(keep, count >= 2 ? count - 2 : 0);
        return;
    }
    sendSubviewToBack(backGround1.get());
    if (backGround2 && backGround2->superview().get() == this) sendSubviewToBack(backGround2.get());
}
