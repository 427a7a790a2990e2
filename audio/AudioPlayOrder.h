#pragma once
// The order in which the queue plays: entry k is the queue index of the k-th track.
#include <cstdint>
#include <random>
#include <vector>

// Shuffled order for n tracks with the current queue index first (the first track takes its
// place) and the rest drawn uniformly; entry 0 never moves.
std::vector<std::int32_t> shuffledPlayOrder(int n, int current, std::mt19937& random);
// 0, 1, 2, ...
std::vector<std::int32_t> straightPlayOrder(int n);
