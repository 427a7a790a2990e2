#pragma once
// Spinning columns of rows with one row of each chosen. A tap on a row above or below the
// chosen one turns the column to it and tells the delegate; choosing from code does not.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string pickerViewTitleForRowForComponent(PickerView&, int, int) { return {}; }
    virtual void pickerViewDidSelectRowInComponent(PickerView&, int /*row*/, int /*component*/) {}
    virtual double pickerViewRowHeightForComponent(PickerView&, int) { return 44; }
};

class PickerView : public View {
public:
    static constexpr double kHeight = 216;
    explicit PickerView(const Rect& frame = {0, 0, 320, kHeight});

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> ds) { dataSource_ = std::move(ds); reloadAllComponents(); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d); setNeedsDisplay(); }
    bool showsSelectionIndicator() const { return showsIndicator_; }
    void setShowsSelectionIndicator(bool on) { showsIndicator_ = on; setNeedsDisplay(); }

    int numberOfComponents() const { return static_cast<int>(selected_.size()); }
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    // -1 for a component that does not exist.
    int selectedRowInComponent(int component) const;
    void selectRowInComponentAnimated(int row, int component, bool animated);
    Rect rectForComponent(int component) const;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    double rowHeight(int component) const;
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> rows_;
    std::vector<int> selected_;
    bool showsIndicator_ = false;
};

}  // namespace ui
