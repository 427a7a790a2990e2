#pragma once
// What the crawl saw, written as DIR/crawl.md: the screens visited with the taps that reach
// them, every control tapped with what followed, the dead ends (reviewed or not) and the
// failures. Each tap is also logged as it happens, so a crash still shows how far it got.
#include <string>
#include <vector>

namespace crawl {

struct Tapped {
    std::string screen;   // as ScreenState::describe() names it
    std::string control;  // Target::key()
    std::string outcome;  // what followed, "nothing" when nothing did
    std::string reviewed; // why nothing is known to follow, for a reviewed dead end
    std::string path;     // the taps from the main screen to the screen
};

class CrawlReport {
public:
    explicit CrawlReport(std::string run) : run_(std::move(run)) {}

    void screen(const std::string& described, const std::string& path);
    void tapped(Tapped t);
    void note(const std::string& line);
    // A failure of the crawl: the run ends with a non-zero status.
    void failure(const std::string& line);

    bool failed() const { return !failures_.empty(); }
    int taps() const { return static_cast<int>(taps_.size()); }
    int screens() const { return static_cast<int>(screens_.size()); }
    // Writes the report; false with a reason when the file cannot be written.
    bool write(const std::string& path, std::string& error) const;

private:
    std::string run_;
    std::vector<std::pair<std::string, std::string>> screens_;
    std::vector<Tapped> taps_;
    std::vector<std::string> notes_;
    std::vector<std::string> failures_;
};

}  // namespace crawl
