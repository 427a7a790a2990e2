#pragma once
// One row of a table: a content view holding an image and one or two labels laid out by the
// style, an accessory on the right, and a selected look that depends on the selection style.
// Cells with a reuse identifier are handed back to the table when they scroll away and given
// out again from dequeueReusableCellWithIdentifier, after prepareForReuse.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellEditingStyle { None, Delete, Insert };
// What an editing row shows on its left: the red minus that asks for the delete button, the
// green plus, or (a table selecting several rows while editing) a round mark that is ticked
// while the row is selected and leaves the tap to the row.
enum class TableViewCellEditingControl { Delete, Insert, SelectionMark };

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null in the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v);

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; setNeedsLayout(); setNeedsDisplay(); }
    // Shown instead of the accessory type when set.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; setNeedsDisplay(); }

    bool isSelected() const { return selected_; }
    virtual void setSelectedAnimated(bool selected, bool animated);
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);
    void setHighlighted(bool highlighted) { setHighlightedAnimated(highlighted, false); }
    bool isEditing() const { return editing_; }
    virtual void setEditingAnimated(bool editing, bool animated);
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }

    // Called before the table hands the cell out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const Rect& rect) override;

    // --- Set by the table.
    void setSeparatorColor(std::optional<gfx::Color> c) { separator_ = c; setNeedsDisplay(); }
    // Shows a delete button on the right; its tap runs the handler. An empty title hides it.
    void showDeleteConfirmation(const std::string& title, std::function<void()> onDelete);
    void hideDeleteConfirmation();
    std::shared_ptr<Button> deleteConfirmationButton() const { return deleteButton_; }
    // The round control shown on the left while editing; a tap on a minus or a plus runs the
    // handler.
    void setEditingControlHandler(std::function<void()> handler) { onEditingControl_ = std::move(handler); }
    TableViewCellEditingControl editingControlKind() const { return editingControlKind_; }
    void setEditingControlKind(TableViewCellEditingControl kind);
    std::shared_ptr<Button> editingControl() const { return editingControl_; }

private:
    bool showsSelection() const { return (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None; }
    void refreshHighlight();
    void styleEditingControl();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<Button> deleteButton_;
    std::shared_ptr<Button> editingControl_;
    std::function<void()> onEditingControl_;
    TableViewCellEditingControl editingControlKind_ = TableViewCellEditingControl::Delete;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    std::optional<gfx::Color> separator_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

}  // namespace ui
