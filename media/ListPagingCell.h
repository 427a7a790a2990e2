#pragma once
// The last row of the media lists: a spinner while a page is on its way, else the number of
// items ("No video", "1 video", ...). 50 points high, not selectable.
#include <memory>
#include <string>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class ListPagingCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "LoadingCell";
    static constexpr double kHeight = 50;

    // A reused row of the table, or a new one.
    static std::shared_ptr<ListPagingCell> dequeue(ui::TableView& table);
    ListPagingCell();

    void showSpinner();
    // count through the plural chooser with the four keys (no, 1, 2, 3 forms).
    void showCount(int count, const char* noKey, const char* oneKey, const char* twoKey, const char* threeKey);
    // A line of its own in place of the count (a search that failed).
    void showText(const std::string& text);
    const std::shared_ptr<ui::ActivityIndicator>& spinner() const { return spinner_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    void place(double width);
    std::shared_ptr<ui::ActivityIndicator> spinner_;
    std::shared_ptr<ui::Label> label_;
};
