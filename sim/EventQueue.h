#pragma once
#include <cstdint>
#include <deque>
#include <map>

#include "platform/core/Json.h"

namespace sim {

using core::Json;

// The long-poll events of every member, numbered by one running timestamp. A member's client
// asks for the events after the timestamp it last saw.
class EventQueue {
public:
    static constexpr size_t kKeptPerMember = 1000;

    // Queues one event (an array such as [4, mid, flags, ...]) for the member; returns its ts.
    std::int64_t push(std::int64_t uid, Json update);
    std::int64_t ts() const { return ts_; }
    // The member's events after ts, oldest first.
    Json since(std::int64_t uid, std::int64_t ts) const;
    bool hasSince(std::int64_t uid, std::int64_t ts) const;
    // A timestamp the queue can no longer answer for: from the future, or older than the
    // oldest event it still keeps for that member.
    bool isStale(std::int64_t uid, std::int64_t ts) const;

private:
    struct Item {
        std::int64_t ts;
        Json update;
    };
    struct Member {
        std::deque<Item> items;
        std::int64_t dropped = 0;  // ts of the newest event no longer kept
    };
    std::int64_t ts_ = 1;
    std::map<std::int64_t, Member> members_;
};

}  // namespace sim
