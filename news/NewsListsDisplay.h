#pragma once
// What the news lists need of the tables that show them: reloading a list, reading and moving
// its scroll position, and animating the space kept above it for the refresh header. Without
// a display the lists still load and merge; the inset animation then just takes its time.
#include <functional>

enum class NewsList { News = 0, Feedback = 1, Comments = 2 };

class NewsListsDisplay {
public:
    virtual ~NewsListsDisplay() = default;
    virtual void reloadList(NewsList list) = 0;
    virtual double contentOffsetY(NewsList list) const = 0;
    virtual void setContentOffsetY(NewsList list, double y) = 0;
    // Animates the list's top inset to `inset` over `seconds`, then calls done.
    virtual void animateTopInset(NewsList list, double inset, double seconds, std::function<void()> done) = 0;
    // The list's header changed its status or time.
    virtual void showHeader(NewsList /*list*/) {}
};

// The state of a list's pull-to-refresh header: 1 pull hint, 2 release hint, 3 loading,
// 4 loaded while the inset still animates back; and the time of the list's last update.
struct NewsRefreshHeader {
    int status = 1;
    double updateTime = 0;
    static constexpr double kHeight = 60;
};
