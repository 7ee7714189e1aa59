#include "Sondravex/GridSnap.h"

#include <algorithm>
#include <cmath>

std::size_t scan_nearest_index(const std::vector<double>& position, double x) {
    const std::size_t n = position.size();
    if (n == 0)
        return 0;
    if (x < position[0] || x > position[n - 1])
        return n;
    double best = std::abs(position[0] - x);
    std::size_t idx = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const double d = std::abs(position[i] - x);
        if (d < best) {
            idx = i;
            best = d;
        }
        if (position[i] > x + best)
            break;
    }
    return idx;
}

GridSnap::GridSnap(const std::vector<double>& position) : position_(position), bisects_(!position.empty()) {
    for (std::size_t i = 0; i < position.size() && bisects_; ++i)
        bisects_ = std::isfinite(position[i]) && (i == 0 || position[i] >= position[i - 1]);
}

// Why bisection gives the scan's answer on a finite non-decreasing grid: rounding
// is monotonic, so the computed distance |position[i] - x| never increases up to
// the last point at or below x (l) and never decreases from the first point above
// it (u). The scan always reaches u (no point at or below x can exceed x + best),
// and nothing after u can be strictly nearer than u. Its answer is therefore the
// first index of the smallest computed distance: u when strictly nearer than l,
// otherwise the first point of the run of points as near as l (doubled supports,
// or points whose distances round alike).
std::size_t GridSnap::nearest(double x) const {
    if (!bisects_)
        return scan_nearest_index(position_, x);
    const std::vector<double>& p = position_;
    const std::size_t n = p.size();
    if (x < p[0] || x > p[n - 1])
        return n;
    if (std::isnan(x))
        return 0;  // every distance is NaN: the scan never moves off its first point
    const std::size_t u = static_cast<std::size_t>(std::upper_bound(p.begin(), p.end(), x) - p.begin());
    std::size_t l = u - 1;  // u >= 1 since p[0] <= x
    const double dl = std::abs(p[l] - x);
    while (l > 0 && std::abs(p[l - 1] - x) == dl)
        --l;
    if (u < n && std::abs(p[u] - x) < dl)
        return u;
    return l;
}
