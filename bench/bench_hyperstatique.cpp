// Times the continuous beam E = 210e9, I = 1e-6 per span, L = [20, 25, 20] at
// three node spacings: construction and each influence family, best of a few
// runs, with the growth factor from one spacing to the next (half of it).
// Halving the spacing doubles the grid, so quadratic work grows about 4 times.
//
// Two tables: with the allocator as it comes, and with the allocator keeping
// the memory it frees. Every result is freshly allocated, and on a virtual
// machine a first-touch page fault costs about a microsecond; the allocator
// hands small freed heaps back to the next run but returns large ones to the
// system, so the default table mixes that kernel cost in unevenly (the
// smallest grid runs on reused pages). The second table shows the work alone.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "Sondravex/Hyperstatique.h"
#include "bench/timing.h"

namespace {

constexpr int kRuns = 5;
constexpr int kTimes = 5;

double best_seconds(const std::function<void()>& work) { return bench::best_seconds(work, kRuns); }

void table(const char* title) {
    const std::vector<double> E0{210e9, 210e9, 210e9}, I0{1e-6, 1e-6, 1e-6}, L0{20, 25, 20};
    const double spacings[] = {0.2, 0.1, 0.05};
    const char* names[kTimes] = {"construction", "BendingMoments", "ShearForce", "Deflection",
                                 "Rotation"};
    double previous[kTimes] = {};

    std::printf("\n%s; best of %d runs, seconds\n", title, kRuns);
    std::printf("%-6s %6s", "steps", "nodes");
    for (const char* n : names)
        std::printf(" %15s", n);
    std::printf("\n");

    for (int s = 0; s < 3; ++s) {
        const double steps = spacings[s];
        std::vector<double> E = E0, I = I0, L = L0;
        const Hyperstatique beam(E, I, L, steps);
        double t[kTimes];
        std::size_t sink = 0;
        t[0] = best_seconds([&] {
            std::vector<double> e = E0, i = I0, l = L0;
            const Hyperstatique h(e, i, l, steps);
            sink += h.total_nodes;
        });
        t[1] = best_seconds([&] { sink += beam.BendingMoments().size(); });
        t[2] = best_seconds([&] { sink += beam.ShearForce(false).size(); });
        t[3] = best_seconds([&] { sink += beam.Deflection().size(); });
        t[4] = best_seconds([&] { sink += beam.Rotation().size(); });
        if (sink == 0)
            std::printf("(empty beam)\n");

        std::printf("%-6g %6zu", steps, beam.total_nodes);
        for (double v : t)
            std::printf(" %15.6f", v);
        std::printf("\n");
        if (s > 0) {
            std::printf("%-6s %6s", "growth", "");
            for (int k = 0; k < kTimes; ++k)
                std::printf(" %14.2fx", t[k] / previous[k]);
            std::printf("\n");
        }
        std::copy(t, t + kTimes, previous);
    }
}

}  // namespace

int main() {
    std::printf("continuous beam L = [20, 25, 20], E = 210e9, I = 1e-6 per span\n");
    table("allocator as it comes");
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    table("allocator keeping freed memory (no page faults between runs)");
    return 0;
}
