#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

PickerView::PickerView(const Rect& frame) : View(frame) {}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rows_[static_cast<std::size_t>(component)];
}

void PickerView::reloadAllComponents() {
    auto ds = dataSource();
    int n = ds ? std::max(0, ds->numberOfComponentsInPickerView(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(n), 0);
    selected_.resize(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) reloadComponent(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
    auto ds = dataSource();
    if (!ds || component < 0 || component >= numberOfComponents()) return;
    auto i = static_cast<std::size_t>(component);
    rows_[i] = std::max(0, ds->pickerViewNumberOfRowsInComponent(*this, component));
    selected_[i] = std::clamp(selected_[i], 0, std::max(0, rows_[i] - 1));
    setNeedsDisplay();
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRowInComponentAnimated(int row, int component, bool) {
    if (component < 0 || component >= numberOfComponents()) return;
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    selected_[static_cast<std::size_t>(component)] = row;
    setNeedsDisplay();
}

double PickerView::rowHeight(int component) const {
    auto d = delegate();
    double h = d ? d->pickerViewRowHeightForComponent(const_cast<PickerView&>(*this), component) : 44;
    return h > 0 ? h : 44;
}

Rect PickerView::rectForComponent(int component) const {
    int n = std::max(1, numberOfComponents());
    double w = bounds().width() / n;
    return {bounds().x() + w * component, bounds().y(), w, bounds().height()};
}

void PickerView::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    Point p = touches.front()->locationInView(this);
    for (int c = 0; c < numberOfComponents(); ++c) {
        Rect r = rectForComponent(c);
        if (!r.contains(p)) continue;
        int steps = static_cast<int>(std::lround((p.y - r.midY()) / rowHeight(c)));
        int row = std::clamp(selectedRowInComponent(c) + steps, 0, std::max(0, numberOfRowsInComponent(c) - 1));
        if (numberOfRowsInComponent(c) == 0 || row == selectedRowInComponent(c)) return;
        selectRowInComponentAnimated(row, c, true);
        if (auto d = delegate()) d->pickerViewDidSelectRowInComponent(*this, row, c);
        return;
    }
}

void PickerView::drawRect(gfx::Context& ctx, const Rect& rect) {
    ctx.setFillColor(gfx::Color::gray(0.2));
    ctx.fillRect(rect);
    auto d = delegate();
    gfx::Font font = gfx::Font::boldSystemFont(20);
    for (int c = 0; c < numberOfComponents(); ++c) {
        Rect col = rectForComponent(c).inset(6, 10);
        ctx.setFillColor(gfx::Color::white());
        ctx.fillRect(col);
        double h = rowHeight(c);
        int sel = selectedRowInComponent(c);
        int around = static_cast<int>(std::ceil(col.height() / 2 / h));
        for (int r = std::max(0, sel - around); r <= std::min(numberOfRowsInComponent(c) - 1, sel + around); ++r) {
            Rect row{col.x() + 8, col.midY() - h / 2 + (r - sel) * h, col.width() - 16, h};
            std::string title = d ? d->pickerViewTitleForRowForComponent(*this, r, c) : std::string();
            ctx.saveState();
            ctx.clipToRect(col);
            text::drawLines(ctx, {title}, font, gfx::Color::black(), TextAlignment::Left, row);
            ctx.restoreState();
        }
        if (showsIndicator_) {
            ctx.setFillColor(gfx::Color::rgb255(120, 140, 200, 0.35));
            ctx.fillRect({col.x(), col.midY() - h / 2, col.width(), h});
        }
    }
}

}  // namespace ui
