#pragma once
// The plain row of the grouped tables (the profile page's information rows, album and video
// lists): its content spans the whole screen width in landscape, and it can take the shadows
// off its labels while it is highlighted or selected.
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class WAUITableViewCell : public ui::TableViewCell {
public:
    explicit WAUITableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                               std::string reuseIdentifier = {});

    bool removeShadows() const { return removeShadows_; }
    void setRemoveShadows(bool on) { removeShadows_ = on; }
    // A model object the data source hangs on the row.
    const std::shared_ptr<void>& TagObject() const { return tagObject_; }
    void setTagObject(std::shared_ptr<void> object) { tagObject_ = std::move(object); }

    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;

    // The width a full-width row's content takes: 480 on the tablet, the long side of the
    // screen on the phone in landscape, 320 otherwise.
    static double contentWidth();

private:
    void applyShadows(bool on);

    bool removeShadows_ = false;
    std::shared_ptr<void> tagObject_;
};
