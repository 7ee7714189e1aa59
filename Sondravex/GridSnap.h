#pragma once
// Snapping an abscissa to the grid of a moving-load computation.
//
// The reference choice is a scan from the first grid point that keeps the first
// strictly nearer point and stops once the grid passes x plus the best distance:
// the nearest grid point, the lowest index of equally near ones (an abscissa on a
// doubled support takes its first listing, a halfway one the left point, a NaN
// abscissa point 0), and position.size() for an abscissa off the beam.
// GridSnap finds that same index by bisection, so that snapping every axle at
// every reference point costs O(log n) instead of O(n).

#include <cstddef>
#include <vector>

// The scan itself. An empty grid has no point to offer: every abscissa is off it.
std::size_t scan_nearest_index(const std::vector<double>& position, double x);

class GridSnap {
public:
    // Keeps a reference to the grid, which must outlive the snapper and not change.
    explicit GridSnap(const std::vector<double>& position);

    // Exactly scan_nearest_index(position, x).
    std::size_t nearest(double x) const;

    // False when the grid is not finite and non-decreasing; nearest() then scans.
    bool bisects() const { return bisects_; }

private:
    const std::vector<double>& position_;
    bool bisects_;
};
