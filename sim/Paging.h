#pragma once
// One page of a list as the service's list methods read it: "offset" and a count parameter
// (none, or 0 or less: everything from the offset on).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/Params.h"

namespace sim {

template <class T>
std::vector<T> page(const std::vector<T>& all, const Params& p, const std::string& countName = "count") {
    auto offset = static_cast<size_t>(std::max<std::int64_t>(0, p.integer("offset")));
    std::int64_t count = p.integer(countName);
    if (offset >= all.size()) return {};
    size_t end = count > 0 ? std::min(all.size(), offset + static_cast<size_t>(count)) : all.size();
    return {all.begin() + static_cast<std::ptrdiff_t>(offset), all.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace sim
