#pragma once
// Test tones and a one-frequency spectrum check (the Goertzel filter): how much of a signal's
// power lies at one frequency, relative to its whole power.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace callstest {

inline std::vector<std::int16_t> tone(double hz, int rate, std::size_t samples, double amplitude = 8000) {
    std::vector<std::int16_t> out(samples);
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return out;
}

// The share (0..1) of the signal's power at hz.
inline double toneShare(const std::int16_t* s, std::size_t n, double hz, int rate) {
    if (n == 0) return 0;
    const double w = 2 * M_PI * hz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = s[i];
        total += x * x;
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (total <= 0) return 0;
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * power / (static_cast<double>(n) * total);
}

inline double toneShare(const std::vector<std::int16_t>& s, double hz, int rate) {
    return toneShare(s.data(), s.size(), hz, rate);
}

}  // namespace callstest
