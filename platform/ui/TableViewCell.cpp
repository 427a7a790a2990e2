#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/gfx/Context.h"

namespace ui {

namespace {
constexpr double kMargin = 10;
// How far an editing row's content moves right to make room for its control.
constexpr double kEditingControlWidth = 32;
constexpr double kDeleteButtonWidth = 64;
constexpr int kSelectionTickTag = 0x7c3a;
const gfx::Color kBlueSelection = gfx::Color::rgb255(4, 125, 230);
const gfx::Color kGraySelection = gfx::Color::gray(0.72);
const gfx::Color kAccessoryBlue = gfx::Color::rgb255(50, 79, 133);

// The tick inside a selected row's round mark, drawn as a path so that it shows whatever the
// fonts on the machine hold.
class SelectionTick : public View {
public:
    SelectionTick() {
        setBackgroundColor(gfx::Color::clear());
        setUserInteractionEnabled(false);
    }
    void drawRect(gfx::Context& ctx, const Rect&) override {
        const Rect b = bounds();
        ctx.setStrokeColor(gfx::Color::white());
        ctx.setLineWidth(2);
        ctx.beginPath();
        ctx.moveTo({b.x() + b.width() * 0.27, b.y() + b.height() * 0.52});
        ctx.lineTo({b.x() + b.width() * 0.44, b.y() + b.height() * 0.69});
        ctx.lineTo({b.x() + b.width() * 0.74, b.y() + b.height() * 0.33});
        ctx.strokePath();
    }
};

double accessoryWidth(TableViewCellAccessoryType t) {
    switch (t) {
    case TableViewCellAccessoryType::None: return 0;
    case TableViewCellAccessoryType::DetailDisclosureButton: return 44;
    default: return 30;
    }
}
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::white());
    contentView_ = std::make_shared<View>(bounds());
    imageView_ = std::make_shared<ImageView>();
    textLabel_ = std::make_shared<Label>();
    textLabel_->setHighlightedTextColor(gfx::Color::white());
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    switch (style) {
    case TableViewCellStyle::Default:
        textLabel_->setFont(gfx::Font::boldSystemFont(20));
        break;
    case TableViewCellStyle::Subtitle:
        textLabel_->setFont(gfx::Font::boldSystemFont(18));
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(gfx::Font::systemFont(14));
        detailTextLabel_->setTextColor(gfx::Color::gray(0.5));
        break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2:
        textLabel_->setFont(gfx::Font::boldSystemFont(17));
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(gfx::Font::systemFont(17));
        detailTextLabel_->setTextColor(gfx::Color::rgb255(56, 84, 135));
        if (style == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
    }
    if (detailTextLabel_) {
        detailTextLabel_->setHighlightedTextColor(gfx::Color::white());
        contentView_->addSubview(detailTextLabel_);
    }
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(v);
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    setNeedsLayout();
}

void TableViewCell::setSelectedAnimated(bool selected, bool) {
    selected_ = selected;
    refreshHighlight();
    if (editingControl_) styleEditingControl();
}

void TableViewCell::setEditingControlKind(TableViewCellEditingControl kind) {
    if (kind == editingControlKind_) return;
    editingControlKind_ = kind;
    if (editingControl_) styleEditingControl();
}

void TableViewCell::styleEditingControl() {
    Button& c = *editingControl_;
    auto tick = c.viewWithTag(kSelectionTickTag);
    if (tick) tick->setHidden(true);
    switch (editingControlKind_) {
    case TableViewCellEditingControl::Delete:
        c.setBackgroundColor(gfx::Color::rgb255(220, 40, 40));
        c.setTitleForState("\xe2\x80\x93", ControlStateNormal);  // an en dash as the minus
        c.setUserInteractionEnabled(true);
        break;
    case TableViewCellEditingControl::Insert:
        c.setBackgroundColor(gfx::Color::rgb255(40, 170, 60));
        c.setTitleForState("+", ControlStateNormal);
        c.setUserInteractionEnabled(true);
        break;
    case TableViewCellEditingControl::SelectionMark:
        // Ticked while selected; a finger on it selects the row like one anywhere else on it.
        c.setBackgroundColor(selected_ ? kBlueSelection : gfx::Color::gray(0.82));
        c.setTitleForState("", ControlStateNormal);
        c.setUserInteractionEnabled(false);
        if (!tick) {
            tick = std::make_shared<SelectionTick>();
            tick->setTag(kSelectionTickTag);
            tick->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
            c.addSubview(tick);
        }
        tick->setFrame(c.bounds());
        tick->setHidden(!selected_);
        break;
    }
}

void TableViewCell::setHighlightedAnimated(bool highlighted, bool) {
    highlighted_ = highlighted;
    refreshHighlight();
}

void TableViewCell::refreshHighlight() {
    bool on = showsSelection();
    textLabel_->setHighlighted(on);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(on);
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setEditingAnimated(bool editing, bool) {
    if (editing == editing_) return;
    editing_ = editing;
    if (!editing) hideDeleteConfirmation();
    setNeedsLayout();
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onDelete) {
    hideDeleteConfirmation();
    if (title.empty()) return;
    deleteButton_ = std::make_shared<Button>();
    deleteButton_->setTitleForState(title, ControlStateNormal);
    deleteButton_->setTitleColorForState(gfx::Color::white(), ControlStateNormal);
    deleteButton_->titleLabel().setFont(gfx::Font::boldSystemFont(14));
    deleteButton_->setBackgroundColor(gfx::Color::rgb255(200, 30, 30));
    deleteButton_->setCornerRadius(5);
    deleteButton_->addTargetActionForControlEvents([onDelete](Control&, ControlEvents) { if (onDelete) onDelete(); },
                                                    ControlEventTouchUpInside);
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    // Subviews join here rather than in the constructor, where the cell has no owner yet.
    if (backgroundView_) {
        backgroundView_->setFrame(b);
        if (backgroundView_->superview().get() != this) insertSubviewAtIndex(backgroundView_, 0);
    }
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(b);
        selectedBackgroundView_->setHidden(!showsSelection());
        if (selectedBackgroundView_->superview().get() != this)
            insertSubviewAboveSubview(selectedBackgroundView_, backgroundView_.get());
    }
    if (contentView_->superview().get() != this) addSubview(contentView_);

    double left = 0;
    if (editing_) {
        if (!editingControl_) {
            editingControl_ = std::make_shared<Button>();
            editingControl_->setCornerRadius(10);
            editingControl_->setTitleColorForState(gfx::Color::white(), ControlStateNormal);
            styleEditingControl();
            editingControl_->addTargetActionForControlEvents(
                [this](Control&, ControlEvents) {
                    if (onEditingControl_) onEditingControl_();
                },
                ControlEventTouchUpInside);
        }
        editingControl_->setFrame({9, (b.height() - 20) / 2, 20, 20});
        if (auto tick = editingControl_->viewWithTag(kSelectionTickTag)) tick->setFrame(editingControl_->bounds());
        if (editingControl_->superview().get() != this) addSubview(editingControl_);
        left = kEditingControlWidth;
    } else if (editingControl_) {
        editingControl_->removeFromSuperview();
    }

    double right = 0;
    if (deleteButton_) {
        right = kDeleteButtonWidth + kMargin;
        deleteButton_->setFrame({b.width() - right, (b.height() - 30) / 2, kDeleteButtonWidth, 30});
        if (deleteButton_->superview().get() != this) addSubview(deleteButton_);
        if (accessoryView_) accessoryView_->setHidden(true);
    } else if (accessoryView_ && !editing_) {
        Rect f = accessoryView_->frame();
        right = f.width() + kMargin;
        accessoryView_->setHidden(false);
        accessoryView_->setFrame({b.width() - right, (b.height() - f.height()) / 2, f.width(), f.height()});
        if (accessoryView_->superview().get() != this) addSubview(accessoryView_);
    } else {
        if (accessoryView_) accessoryView_->setHidden(true);
        right = editing_ ? 0 : accessoryWidth(accessoryType_);
    }
    contentView_->setFrame({left, 0, std::max(0.0, b.width() - left - right), b.height()});

    Rect c = contentView_->bounds();
    double x = kMargin;
    if (const gfx::Image& img = imageView_->image()) {
        Size s = img.size();
        double h = std::min(s.height, c.height());
        double w = s.height > 0 ? s.width * h / s.height : 0;
        imageView_->setFrame({0, (c.height() - h) / 2, w, h});
        x = w + kMargin;
    } else {
        imageView_->setFrame({0, 0, 0, 0});
    }
    double w = std::max(0.0, c.width() - x - kMargin);
    double textH = textLabel_->font().lineHeight() + 2;
    switch (style_) {
    case TableViewCellStyle::Default:
        textLabel_->setFrame({x, 0, w, c.height()});
        break;
    case TableViewCellStyle::Subtitle: {
        double detailH = detailTextLabel_->font().lineHeight() + 2;
        bool hasDetail = !detailTextLabel_->text().empty();
        double top = (c.height() - textH - (hasDetail ? detailH : 0)) / 2;
        textLabel_->setFrame({x, top, w, textH});
        detailTextLabel_->setFrame({x, top + textH, w, hasDetail ? detailH : 0});
        break;
    }
    case TableViewCellStyle::Value1:
        textLabel_->setFrame({x, 0, w * 0.6, c.height()});
        detailTextLabel_->setFrame({x + w * 0.4, 0, w * 0.6, c.height()});
        break;
    case TableViewCellStyle::Value2:
        textLabel_->setFrame({x, 0, 70, c.height()});
        detailTextLabel_->setFrame({x + 80, 0, std::max(0.0, w - 80), c.height()});
        break;
    }
}

void TableViewCell::drawRect(gfx::Context& ctx, const Rect& rect) {
    if (showsSelection() && !selectedBackgroundView_) {
        ctx.setFillColor(selectionStyle_ == TableViewCellSelectionStyle::Gray ? kGraySelection : kBlueSelection);
        ctx.fillRect(rect);
    }
    if (separator_) {
        ctx.setFillColor(*separator_);
        ctx.fillRect({rect.x(), rect.maxY() - 1, rect.width(), 1});
    }
    if (accessoryView_ || editing_ || deleteButton_ || accessoryType_ == TableViewCellAccessoryType::None) return;
    double cx = rect.maxX() - 20, cy = rect.midY();
    gfx::Color color = showsSelection() ? gfx::Color::white() : kAccessoryBlue;
    switch (accessoryType_) {
    case TableViewCellAccessoryType::DisclosureIndicator:
        ctx.setStrokeColor(showsSelection() ? gfx::Color::white() : gfx::Color::gray(0.5));
        ctx.setLineWidth(3);
        ctx.beginPath();
        ctx.moveTo({cx - 4, cy - 6});
        ctx.lineTo({cx + 2, cy});
        ctx.lineTo({cx - 4, cy + 6});
        ctx.strokePath();
        break;
    case TableViewCellAccessoryType::Checkmark:
        ctx.setStrokeColor(color);
        ctx.setLineWidth(3);
        ctx.beginPath();
        ctx.moveTo({cx - 7, cy});
        ctx.lineTo({cx - 2, cy + 5});
        ctx.lineTo({cx + 7, cy - 7});
        ctx.strokePath();
        break;
    case TableViewCellAccessoryType::DetailDisclosureButton:
        ctx.setFillColor(gfx::Color::rgb255(36, 112, 216));
        ctx.beginPath();
        ctx.addEllipse({cx - 12, cy - 12, 24, 24});
        ctx.fillPath();
        ctx.setStrokeColor(gfx::Color::white());
        ctx.setLineWidth(3);
        ctx.beginPath();
        ctx.moveTo({cx - 3, cy - 6});
        ctx.lineTo({cx + 3, cy});
        ctx.lineTo({cx - 3, cy + 6});
        ctx.strokePath();
        break;
    default:
        break;
    }
}

}  // namespace ui
