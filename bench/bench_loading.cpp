// Times the moving-load envelopes (constructing a Loading) on the bending-moment
// family of the continuous beam E = 210e9, I = 1e-6 per span, L = [20, 25, 20],
// at spacings 0.1 and 0.05 (653 and 1,303 grid points), with
//   the 50 kN axle, the six-axle convoy, 12 kN/m over 4 m, and 45/10/25 kN/m over 3/5/2 m;
// once with all four loads and once with the two point loads alone. The
// unoptimised reference procedures run once at 653 points beside them, and their
// envelopes are compared with the fast ones bit for bit.
//
// A second table times the six-axle truck (80, 80, 120, 120, 60, 60 kN, gaps
// 1.2, 6.0, 1.5, 4.0, 1.2 m) alone at both spacings against two yardsticks from
// the same run: the bare loop of the same multiply-adds over the same precomputed
// axle indices (its floor: no extremes, no details), and the construction followed
// by the critical section of every span (which reuse what the construction swept).
//
// Point loads alone cost O(N^2) per family, so doubling the grid should multiply
// their time by about 4. With distributed loads each stretch is integrated term by
// term at every reference point and section, which grows with the stretch's
// number of grid intervals too.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "Sondravex/GridSnap.h"
#include "Sondravex/Hyperstatique.h"
#include "Sondravex/Loading.h"
#include "tests/cpp/literal_loading.h"
#include "bench/timing.h"

namespace {

struct Family {
    std::vector<std::vector<std::vector<double>>> curves;
    std::vector<double> position;
    std::vector<std::vector<double>> span_node_positions;
    std::vector<double> spans;
};

Family bending_moments(double steps) {
    std::vector<double> E{210e9, 210e9, 210e9}, I{1e-6, 1e-6, 1e-6}, L{20, 25, 20};
    const Hyperstatique h(E, I, L, steps);
    return {h.BendingMoments(), h.PointsXCoordinates(h.span_node_positions), h.span_node_positions, L};
}

const std::vector<load> kPointLoads = {
    {{50.0}, {0.0}, "Essieu"},
    {{6.0, 12.0, 12.0, 6.0, 12.0, 12.0}, {2.25, 4.5, 1.5, 5.0, 4.5, 1.5}, "Convoi BC"},
};
const std::vector<load> kDistribLoads = {
    {{12.0}, {0.0, 4.0}, "UDL"},
    {{45.0, 10.0, 25.0}, {0.0, 3.0, 5.0, 2.0}, "UDL2"},
};

using bench::best_seconds;

bool same(double a, double b) { return (a == b && std::signbit(a) == std::signbit(b)) || (a != a && b != b); }

bool same(const load_delivery& a, const load_delivery& b) {
    if (a.span != b.span || a.section != b.section || !same(a.maximum_value, b.maximum_value) ||
        !same(a.position, b.position) || a.load.size() != b.load.size())
        return false;
    for (auto ia = a.load.begin(), ib = b.load.begin(); ia != a.load.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.size() != ib->second.size())
            return false;
        for (auto ka = ia->second.begin(), kb = ib->second.begin(); ka != ia->second.end(); ++ka, ++kb)
            if (ka->first != kb->first || !same(ka->second, kb->second))
                return false;
    }
    return true;
}

// The truck's axle indices at every reference point, on-beam axles only, as the
// envelopes place them: axle k of the convoy at o[k] + position[r], snapped.
struct BareIndices {
    std::vector<std::size_t> start;  // [r] .. [r + 1]: the on-beam axles of reference point r
    std::vector<std::size_t> index;
    std::vector<double> intensity;
};

BareIndices bare_indices(const Family& f, const load& truck) {
    const std::vector<double>& p = f.position;
    const GridSnap snap(p);
    std::vector<double> o(truck.length.size());
    for (std::size_t k = 0; k < o.size(); ++k)
        o[k] = k == 0 ? truck.length[0] : o[k - 1] + truck.length[k];
    BareIndices b;
    b.start.push_back(0);
    for (std::size_t r = 0; r < p.size(); ++r) {
        for (std::size_t k = 0; k < truck.intensity.size(); ++k) {
            const double x = o[k] + p[r];
            if (p.front() <= x && x <= p.back()) {
                b.index.push_back(snap.nearest(x));
                b.intensity.push_back(truck.intensity[k]);
            }
        }
        b.start.push_back(b.index.size());
    }
    return b;
}

// Every section's totals, the bare multiply-adds; the sum of all totals keeps the work alive.
double bare_loop(const Family& f, const BareIndices& b, std::vector<double>& totals) {
    const std::size_t n = f.position.size();
    totals.resize(n);
    double sink = 0.0;
    for (const auto& span : f.curves)
        for (const std::vector<double>& row : span) {
            for (std::size_t r = 0; r < n; ++r) {
                double total = 0.0;
                for (std::size_t q = b.start[r]; q < b.start[r + 1]; ++q)
                    total += b.intensity[q] * row[b.index[q]];
                totals[r] = total;
            }
            sink += totals[n / 2];
        }
    return sink;
}

const load kTruck = {{80.0, 80.0, 120.0, 120.0, 60.0, 60.0}, {0.0, 1.2, 6.0, 1.5, 4.0, 1.2}, "Camion"};

void truck_table() {
    const int runs = 7;
    const std::vector<load> truck{kTruck}, none;
    std::printf("\nsix-axle truck alone; best of %d runs, seconds\n", runs);
    std::printf("%-6s %6s %12s %12s %8s %14s %8s\n", "steps", "nodes", "Loading", "bare loop", "ratio",
                "+3 critical", "ratio");
    double previous = 0.0;
    for (double steps : {0.1, 0.05}) {
        const Family f = bending_moments(steps);
        const BareIndices b = bare_indices(f, kTruck);
        std::vector<double> totals;
        double sink = 0.0;
        const double t_loading = best_seconds(
            [&] { sink += Loading(f.curves, f.position, f.span_node_positions, f.spans, truck, none).point_load.maximum_value; },
            runs);
        const double t_bare = best_seconds([&] { sink += bare_loop(f, b, totals); }, runs);
        const double t_critical = best_seconds(
            [&] {
                const Loading ld(f.curves, f.position, f.span_node_positions, f.spans, truck, none);
                for (std::size_t s = 0; s < f.curves.size(); ++s)
                    sink += ld.computeCriticalSection(s).point.maximum_value;
            },
            runs);
        std::printf("%-6g %6zu %12.5f %12.5f %7.2fx %14.5f %7.2fx\n", steps, f.position.size(), t_loading, t_bare,
                    t_loading / t_bare, t_critical, t_critical / t_loading);
        if (previous > 0.0)
            std::printf("growth of Loading per halving of the step: %.2fx\n", t_loading / previous);
        previous = t_loading;
        if (sink == 12345.678)
            std::printf("\n");
    }
}

template <class A, class B>
bool same_envelopes(const A& a, const B& b) {
    return same(a.point_load, b.point_load) && same(a.rectangular_load, b.rectangular_load) &&
           same(a.combined_load, b.combined_load);
}

}  // namespace

int main() {
    std::printf("Loading on the bending-moment family, L = [20, 25, 20], E = 210e9, I = 1e-6\n");
    const std::vector<load> none;
    const Family f653 = bending_moments(0.1);
    const Family f1303 = bending_moments(0.05);
    const int runs = 3;

    auto fast = [](const Family& f, const std::vector<load>& pts, const std::vector<load>& dis) {
        return Loading(f.curves, f.position, f.span_node_positions, f.spans, pts, dis);
    };
    auto literal = [](const Family& f, const std::vector<load>& pts, const std::vector<load>& dis) {
        return literal::Loading(f.curves, f.position, f.span_node_positions, f.spans, pts, dis);
    };

    const double fp653 = best_seconds([&] { fast(f653, kPointLoads, none); }, runs);
    const double fp1303 = best_seconds([&] { fast(f1303, kPointLoads, none); }, runs);
    const double fa653 = best_seconds([&] { fast(f653, kPointLoads, kDistribLoads); }, runs);
    const double fa1303 = best_seconds([&] { fast(f1303, kPointLoads, kDistribLoads); }, runs);
    const double lp653 = best_seconds([&] { literal(f653, kPointLoads, none); }, 1);
    const double la653 = best_seconds([&] { literal(f653, kPointLoads, kDistribLoads); }, 1);

    const bool eq_points = same_envelopes(fast(f653, kPointLoads, none), literal(f653, kPointLoads, none));
    const bool eq_all =
        same_envelopes(fast(f653, kPointLoads, kDistribLoads), literal(f653, kPointLoads, kDistribLoads));

    std::printf("\nfast path best of %d runs, reference procedures one run; seconds\n", runs);
    std::printf("%-18s %12s %12s %10s %14s %10s\n", "loads", "fast 653", "fast 1303", "growth", "reference 653",
                "speed-up");
    std::printf("%-18s %12.4f %12.4f %9.2fx %14.3f %9.1fx\n", "two point loads", fp653, fp1303, fp1303 / fp653,
                lp653, lp653 / fp653);
    std::printf("%-18s %12.4f %12.4f %9.2fx %14.3f %9.1fx\n", "all four loads", fa653, fa1303, fa1303 / fa653,
                la653, la653 / fa653);
    std::printf("\nenvelopes at 653 points equal to the reference, bit for bit: point loads %s, all loads %s\n",
                eq_points ? "yes" : "NO", eq_all ? "yes" : "NO");
    truck_table();
    return eq_points && eq_all ? 0 : 1;
}
