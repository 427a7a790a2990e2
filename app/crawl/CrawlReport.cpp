#include "app/crawl/CrawlReport.h"

#include <fstream>

#include "platform/core/Log.h"

namespace crawl {

namespace {

// A table cell holds no bar and no line break.
std::string cell(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

}  // namespace

void CrawlReport::screen(const std::string& described, const std::string& path) {
    screens_.emplace_back(described, path);
    core::logInfo("crawl: screen " + described + (path.empty() ? "" : " via " + path));
}

void CrawlReport::tapped(Tapped t) {
    core::logInfo("crawl: " + t.screen + " | " + t.control + " -> " + t.outcome +
                  (t.reviewed.empty() ? "" : " (reviewed)"));
    taps_.push_back(std::move(t));
}

void CrawlReport::note(const std::string& line) {
    core::logInfo("crawl: " + line);
    notes_.push_back(line);
}

void CrawlReport::failure(const std::string& line) {
    core::logError("crawl: failed: " + line);
    failures_.push_back(line);
}

bool CrawlReport::write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << "# Crawl, " << run_ << "\n\n";
    out << screens_.size() << " screens visited, " << taps_.size() << " controls tapped, " << failures_.size()
        << " failures.\n\n";
    out << "## Screens visited\n\n";
    for (const auto& [screen, via] : screens_) out << "- " << screen << (via.empty() ? "" : " — via " + via) << "\n";
    out << "\n## Controls tapped\n\n| screen | control | what followed |\n|---|---|---|\n";
    for (const auto& t : taps_)
        out << "| " << cell(t.screen) << " | " << cell(t.control) << " | " << cell(t.outcome)
            << (t.reviewed.empty() ? "" : " (reviewed: " + cell(t.reviewed) + ")") << " |\n";
    out << "\n## Dead ends\n\n";
    bool any = false;
    for (const auto& t : taps_) {
        if (t.outcome != "nothing" && t.reviewed.empty()) continue;
        any = true;
        out << "- " << t.screen << ": " << t.control << " — " << t.outcome
            << (t.reviewed.empty() ? " (not reviewed)" : " (reviewed: " + t.reviewed + ")") << "\n  steps: "
            << (t.path.empty() ? "" : t.path + " → ") << t.control << "\n";
    }
    if (!any) out << "None.\n";
    if (!notes_.empty()) {
        out << "\n## Notes\n\n";
        for (const auto& n : notes_) out << "- " << n << "\n";
    }
    out << "\n## Failures\n\n";
    if (failures_.empty()) out << "None.\n";
    for (const auto& f : failures_) out << "- " << f << "\n";
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace crawl
