#pragma once
// Wall-clock timing shared by the benchmark programs.

#include <algorithm>
#include <chrono>
#include <functional>

namespace bench {

// The best of `runs` timings of work, in seconds: the least disturbed run.
inline double best_seconds(const std::function<void()>& work, int runs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

}  // namespace bench
