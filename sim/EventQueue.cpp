#include "sim/EventQueue.h"

namespace sim {

std::int64_t EventQueue::push(std::int64_t uid, Json update) {
    Member& m = members_[uid];
    m.items.push_back({++ts_, std::move(update)});
    while (m.items.size() > kKeptPerMember) {
        m.dropped = m.items.front().ts;
        m.items.pop_front();
    }
    return ts_;
}

Json EventQueue::since(std::int64_t uid, std::int64_t ts) const {
    Json out = Json::array();
    auto it = members_.find(uid);
    if (it == members_.end()) return out;
    for (const auto& item : it->second.items)
        if (item.ts > ts) out.push_back(item.update);
    return out;
}

bool EventQueue::hasSince(std::int64_t uid, std::int64_t ts) const {
    auto it = members_.find(uid);
    return it != members_.end() && !it->second.items.empty() && it->second.items.back().ts > ts;
}

bool EventQueue::isStale(std::int64_t uid, std::int64_t ts) const {
    if (ts > ts_ || ts < 0) return true;
    auto it = members_.find(uid);
    return it != members_.end() && ts < it->second.dropped;
}

}  // namespace sim
