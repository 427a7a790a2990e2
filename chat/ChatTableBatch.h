#pragma once
// One batch of row and section changes for the history table, checked against the data
// source before the table sees it. The counts the table shows are taken when the batch opens
// (before the held history changes); when it closes, the changes applied to those counts must
// give what the data source now answers, every deleted or reloaded row must have existed and
// every inserted one must exist. A batch that does not add up is not applied: the table
// reloads everything instead, so it always shows what the data holds.
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"

class ChatTableBatch {
public:
    // Counts of rows per section.
    using Counts = std::vector<int>;

    explicit ChatTableBatch(Counts before) : before_(std::move(before)) {}

    void insertSection(int s) { insertSections_.insert(s); }
    void deleteSection(int s) { deleteSections_.insert(s); }
    void insertRow(const ui::IndexPath& ip) { insertRows_.insert(ip); }
    void deleteRow(const ui::IndexPath& ip) { deleteRows_.insert(ip); }
    void reloadRow(const ui::IndexPath& ip) { reloadRows_.insert(ip); }
    bool empty() const {
        return insertSections_.empty() && deleteSections_.empty() && insertRows_.empty() && deleteRows_.empty() &&
               reloadRows_.empty();
    }

    // Empty when the changes lead from `before` to `after`; else why not.
    std::string validate(const Counts& after) const;

    // Applies the batch to the table when it adds up against the data source's counts now, else
    // reloads the table. Answers whether the batch was applied.
    bool commit(ui::TableView& table, std::string* error = nullptr);

    // The counts a table shows now, and what its data source answers now.
    static Counts countsShown(ui::TableView& table);
    static Counts countsOfDataSource(ui::TableView& table);

private:
    Counts before_;
    std::set<int> insertSections_, deleteSections_;
    std::set<ui::IndexPath> insertRows_, deleteRows_, reloadRows_;
};
