#include "platform/ui/KeyCommands.h"

#include <utility>
#include <vector>

namespace ui::keyCommands {

namespace {

struct Entry {
    const void* owner;
    Handler handler;
};

std::vector<Entry>& handlers() {
    static auto* list = new std::vector<Entry>;
    return *list;
}

}  // namespace

void add(const void* owner, Handler handler) {
    remove(owner);
    handlers().push_back({owner, std::move(handler)});
}

void remove(const void* owner) { std::erase_if(handlers(), [owner](const Entry& e) { return e.owner == owner; }); }

bool press(Key key) {
    // A handler may remove itself or others while it runs: walk a copy, newest first.
    const std::vector<Entry> list = handlers();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->handler && it->handler(key)) return true;
    return false;
}

}  // namespace ui::keyCommands
