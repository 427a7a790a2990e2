#include "media/ListPagingCell.h"

#include "SDK/util/CountString.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"

std::shared_ptr<ListPagingCell> ListPagingCell::dequeue(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ListPagingCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<ListPagingCell>();
    cell->place(table.bounds().width());
    return cell;
}

ListPagingCell::ListPagingCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    spinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    spinner_->setHidesWhenStopped(true);
    label_ = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, kHeight});
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setFont(gfx::Font("HelveticaNeue", 16));
    label_->setTextColor(gfx::Color::gray(0.5));
    label_->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(spinner_);
    contentView()->addSubview(label_);
}

void ListPagingCell::place(double width) {
    spinner_->setFrame({(width - 20) / 2, 15, 20, 20});
    label_->setFrame({(width - 320) / 2, 0, 320, kHeight});
}

void ListPagingCell::showSpinner() {
    spinner_->startAnimating();
    label_->setHidden(true);
}

void ListPagingCell::showText(const std::string& text) {
    spinner_->stopAnimating();
    label_->setHidden(false);
    label_->setText(text);
}

void ListPagingCell::showCount(int count, const char* noKey, const char* oneKey, const char* twoKey,
                               const char* threeKey) {
    spinner_->stopAnimating();
    label_->setHidden(false);
    label_->setText(CountString::getCountStringForNumber(count, core::Strings::localized(noKey),
                                                         core::Strings::localized(oneKey),
                                                         core::Strings::localized(twoKey),
                                                         core::Strings::localized(threeKey)));
}
