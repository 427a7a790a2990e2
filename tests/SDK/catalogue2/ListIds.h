#pragma once
// The ids of a response's model list, in order, for comparing a list at a glance.
#include <cstdint>
#include <vector>

#include "SDK/model/TamorValue.h"

using Ids = std::vector<std::int64_t>;

template <class T>
Ids ids(const TamorList<T>& list, TamorValue T::*field) {
    Ids out;
    if (list)
        for (const auto& item : *list) out.push_back(((*item).*field).toInt64());
    return out;
}
