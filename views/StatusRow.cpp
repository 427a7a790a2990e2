#include "views/StatusRow.h"

#include "platform/gfx/Font.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"

namespace status_row {

ui::TableViewCellPtr dequeue(ui::TableView& table, const std::string& identifier, const Style& style) {
    if (auto reused = table.dequeueReusableCellWithIdentifier(identifier)) return reused;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    spinner->setFrame({(cell->frame().width() - 20) / 2, style.spinnerY, 20, 20});
    spinner->setHidesWhenStopped(true);
    spinner->setTag(kSpinnerTag);
    spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, style.labelHeight});
    label->setTag(kLabelTag);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(style.lines);
    if (style.wordWrap) label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setTextColor(gfx::Color::gray(0.5));
    label->setHighlightedTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font("HelveticaNeue", 16));
    label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    cell->contentView()->addSubview(spinner);
    cell->contentView()->addSubview(label);
    auto backdrop = std::make_shared<ui::View>();
    backdrop->setBackgroundColor(style.background);
    cell->setBackgroundView(backdrop);
    cell->contentView()->setBackgroundColor(style.background);
    return cell;
}

void show(ui::TableViewCell& cell, bool spinning, const std::string& text) {
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(cell.contentView()->viewWithTag(kSpinnerTag));
    auto label = std::dynamic_pointer_cast<ui::Label>(cell.contentView()->viewWithTag(kLabelTag));
    if (!spinner || !label) return;
    if (spinning) spinner->startAnimating();
    else spinner->stopAnimating();
    label->setHidden(spinning);
    label->setText(spinning ? std::string() : text);
}

}  // namespace status_row
