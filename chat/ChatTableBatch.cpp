#include "chat/ChatTableBatch.h"

#include "platform/core/Log.h"

std::string ChatTableBatch::validate(const Counts& after) const {
    const int oldCount = static_cast<int>(before_.size());
    const int newCount = static_cast<int>(after.size());
    for (int s : deleteSections_)
        if (s < 0 || s >= oldCount) return "deleted section " + std::to_string(s) + " did not exist";
    for (int s : insertSections_)
        if (s < 0 || s >= newCount) return "inserted section " + std::to_string(s) + " does not exist";
    if (newCount != oldCount - static_cast<int>(deleteSections_.size()) + static_cast<int>(insertSections_.size()))
        return "section count " + std::to_string(newCount) + " does not follow from " + std::to_string(oldCount);
    for (const auto& ip : deleteRows_)
        if (ip.section < 0 || ip.section >= oldCount || deleteSections_.count(ip.section) || ip.row < 0 ||
            ip.row >= before_[static_cast<std::size_t>(ip.section)])
            return "deleted row " + std::to_string(ip.section) + "." + std::to_string(ip.row) + " did not exist";
    for (const auto& ip : reloadRows_)
        if (ip.section < 0 || ip.section >= oldCount || deleteSections_.count(ip.section) || ip.row < 0 ||
            ip.row >= before_[static_cast<std::size_t>(ip.section)] || deleteRows_.count(ip))
            return "reloaded row " + std::to_string(ip.section) + "." + std::to_string(ip.row) + " did not exist";
    for (const auto& ip : insertRows_)
        if (ip.section < 0 || ip.section >= newCount || insertSections_.count(ip.section) || ip.row < 0 ||
            ip.row >= after[static_cast<std::size_t>(ip.section)])
            return "inserted row " + std::to_string(ip.section) + "." + std::to_string(ip.row) + " does not exist";
    // Sections that stay, in order, pair an old index with a new one.
    int oldSection = 0;
    for (int s = 0; s < newCount; ++s) {
        if (insertSections_.count(s)) continue;
        while (deleteSections_.count(oldSection)) ++oldSection;
        int rows = before_[static_cast<std::size_t>(oldSection)];
        for (const auto& ip : deleteRows_)
            if (ip.section == oldSection) --rows;
        for (const auto& ip : insertRows_)
            if (ip.section == s) ++rows;
        if (rows != after[static_cast<std::size_t>(s)])
            return "section " + std::to_string(s) + " has " + std::to_string(after[static_cast<std::size_t>(s)]) +
                   " rows, the batch gives " + std::to_string(rows);
        ++oldSection;
    }
    return {};
}

ChatTableBatch::Counts ChatTableBatch::countsShown(ui::TableView& table) {
    Counts counts;
    const int n = table.numberOfSections();
    for (int s = 0; s < n; ++s) counts.push_back(table.numberOfRowsInSection(s));
    return counts;
}

ChatTableBatch::Counts ChatTableBatch::countsOfDataSource(ui::TableView& table) {
    Counts counts;
    auto ds = table.dataSource();
    if (!ds) return counts;
    const int n = ds->numberOfSectionsInTableView(table);
    for (int s = 0; s < n; ++s) counts.push_back(ds->tableViewNumberOfRowsInSection(table, s));
    return counts;
}

bool ChatTableBatch::commit(ui::TableView& table, std::string* error) {
    if (empty()) return true;
    const std::string why = validate(countsOfDataSource(table));
    if (!why.empty()) {
        core::logError("chat table: a batch that does not add up was not applied (" + why + ")");
        if (error) *error = why;
        table.reloadData();
        return false;
    }
    const auto fade = ui::TableViewRowAnimation::Fade;
    table.beginUpdates();
    if (!reloadRows_.empty()) table.reloadRowsAtIndexPathsWithRowAnimation({reloadRows_.begin(), reloadRows_.end()}, fade);
    if (!deleteRows_.empty()) table.deleteRowsAtIndexPathsWithRowAnimation({deleteRows_.begin(), deleteRows_.end()}, fade);
    if (!deleteSections_.empty()) table.deleteSectionsWithRowAnimation(deleteSections_, fade);
    if (!insertSections_.empty()) table.insertSectionsWithRowAnimation(insertSections_, fade);
    if (!insertRows_.empty()) table.insertRowsAtIndexPathsWithRowAnimation({insertRows_.begin(), insertRows_.end()}, fade);
    const bool ok = table.endUpdates();
    if (!ok && error) *error = table.lastUpdateError();
    return ok;
}
