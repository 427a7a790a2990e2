#include "shell/UITextFieldTable.h"

#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kCellIdentifier = "cell";
// The phone's portrait keyboard; other keyboards are not taken into account.
constexpr double kKeyboardHeight = 216;
constexpr double kAnimation = 0.3;

// One form row: the field, its placeholder label over it and, on the tablet, a separator line,
// in that order in the content view.
class FieldCell : public ui::TableViewCell {
public:
    FieldCell(UITextFieldTable& table) : ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier) {
        const double width = table.frame().width() - 20;
        setBackgroundView(nullptr);
        field = std::make_shared<UITextFieldSecure>(ui::Rect{10, 11, width, 30});
        field->setDelegate(table.self<UITextFieldTable>());
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        field->setAutocapitalizationType(ui::AutocapitalizationType::None);
        contentView()->addSubview(field);
        label = std::make_shared<ui::Label>(ui::Rect{10, 7, width, 30});
        label->setBackgroundColor(gfx::Color::clear());
        label->setFont(gfx::Font("HelveticaNeue-Bold", 15));
        label->setTextColor(gfx::Color::rgb255(128, 128, 128));
        contentView()->addSubview(label);
        if (core::Device::isTablet()) {
            separator = std::make_shared<ui::View>(ui::Rect{0, 44, 356, 1});
            separator->setBackgroundColor(gfx::Color::rgb255(210, 215, 219));
            contentView()->addSubview(separator);
        }
    }

    std::shared_ptr<UITextFieldSecure> field;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::View> separator;
};

// The placeholder label of a field made by this table: the view after it in its content view.
std::shared_ptr<ui::View> placeholderOf(const ui::TextField& field) {
    auto content = field.superview();
    if (!content) return nullptr;
    const auto& views = content->subviews();
    for (std::size_t i = 0; i + 1 < views.size(); ++i)
        if (views[i].get() == &field) return views[i + 1];
    return nullptr;
}

}  // namespace

UITextFieldTable::~UITextFieldTable() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void UITextFieldTable::initElement() {
    fieldValues.clear();
    if (auto d = dataDelegate.lock()) {
        const int count = d->fieldCount();
        for (int i = 0; i < count; ++i) fieldValues.push_back(d->textForField(i));
    }
    auto me = self<UITextFieldTable>();
    setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    setBackgroundColor(gfx::Color::clear());
    auto& center = core::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    std::weak_ptr<UITextFieldTable> weak = me;
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const core::Notification&) {
        if (auto table = weak.lock()) table->keyboardWillHide();
    });
    reloadData();
}

std::optional<std::string> UITextFieldTable::getFieldValue(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fieldValues.size()) return std::nullopt;
    return fieldValues[static_cast<std::size_t>(index)];
}

void UITextFieldTable::doneEditing() {
    if (auto field = editingField) field->resignFirstResponder();
}

void UITextFieldTable::layoutSubviews() {
    ui::TableView::layoutSubviews();
    if (initialHeight == 0) initialHeight = static_cast<float>(frame().height());
}

int UITextFieldTable::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(fieldValues.size());
}

double UITextFieldTable::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return core::Device::isTablet() ? 45 : 44;
}

ui::TableViewCellPtr UITextFieldTable::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<FieldCell>(dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = std::make_shared<FieldCell>(*this);
    const int i = ip.row;
    const std::string& value = fieldValues.at(static_cast<std::size_t>(i));
    auto d = dataDelegate.lock();
    cell->field->setTag(i);
    cell->label->setText(d ? d->placeholderNameForField(i) : std::string());
    cell->field->setText(value);
    cell->field->setKeyboardType(d ? d->keyboardType(i) : ui::KeyboardType::Default);
    cell->label->setHidden(!value.empty());
    cell->field->isSecure = d && d->isFieldSecure(i);
    if (cell->separator) cell->separator->setHidden(static_cast<std::size_t>(i) + 1 == fieldValues.size());
    if (cell->field->isSecure) {
        cell->field->secureText = value;
        cell->field->updateSecureText();
    }
    return cell;
}

void UITextFieldTable::textFieldDidBeginEditing(ui::TextField& field) {
    editingField = field.self<UITextFieldSecure>();
    auto parent = superview();
    if (!needUp || !parent) return;
    const double room = parent->frame().height() - kKeyboardHeight;
    if (!(frame().height() > room)) return;
    setHeightAnimated(room);
    scrollToRowAtIndexPathAtScrollPositionAnimated({0, static_cast<int>(field.tag())}, ui::TableViewScrollPosition::None, true);
}

void UITextFieldTable::textFieldDidEndEditing(ui::TextField& field) {
    auto* secure = dynamic_cast<UITextFieldSecure*>(&field);
    const int tag = field.tag();
    // A field left over from before the form was reset has no value to store.
    if (tag >= 0 && static_cast<std::size_t>(tag) < fieldValues.size())
        fieldValues[static_cast<std::size_t>(tag)] = secure && secure->isSecure ? secure->secureText : field.text();
    editingField.reset();
}

bool UITextFieldTable::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                               core::utf16::Range range,
                                                                               const std::string& replacement) {
    auto* secure = dynamic_cast<UITextFieldSecure*>(&field);
    const bool masked = secure && secure->isSecure;
    const std::string& before = masked ? secure->secureText : field.text();
    const std::size_t length = core::utf16::length(before);
    const std::size_t start = std::min(range.location, length);
    const std::size_t end = std::min(range.end(), length);
    std::string after = core::utf16::substr(before, 0, start) + replacement + core::utf16::substr(before, end);
    if (auto label = placeholderOf(field)) label->setHidden(!after.empty());
    if (!masked) return true;
    secure->secureText = std::move(after);
    secure->updateSecureText();
    return false;
}

bool UITextFieldTable::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return false;
}

void UITextFieldTable::keyboardWillHide() {
    if (needUp) setHeightAnimated(initialHeight);
}

void UITextFieldTable::setHeightAnimated(double height) {
    ui::View::animateWithDurationAnimations(kAnimation, [this, height] {
        ui::Rect f = frame();
        setFrame({f.x(), f.y(), f.width(), height});
    });
}
