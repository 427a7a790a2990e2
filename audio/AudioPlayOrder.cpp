#include "audio/AudioPlayOrder.h"

#include <numeric>
#include <utility>

std::vector<std::int32_t> straightPlayOrder(int n) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(std::max(0, n)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<std::int32_t> shuffledPlayOrder(int n, int current, std::mt19937& random) {
    auto order = straightPlayOrder(n);
    if (n <= 0) return order;
    if (current < 0 || current >= n) current = 0;
    std::swap(order[0], order[static_cast<std::size_t>(current)]);
    for (int j = n - 1; j >= 2; --j) {
        std::uniform_int_distribution<int> pick(1, j);
        std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(pick(random))]);
    }
    return order;
}
