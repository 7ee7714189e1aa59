#pragma once
// A continuous beam solved by the focal-ratio method: per-span simply supported
// spans, focal ratios, support-moment influence lines, and the four influence
// families of every section of every span.
//
// Lifetime: the beam refers to the caller's E, I and L vectors (it erases the
// zero-length spans from them) and reads them again on every later call, so
// they must outlive it and stay unchanged while it is used.

#include <cstddef>
#include <vector>

class Hyperstatique {
public:
    using VV = std::vector<std::vector<double>>;
    using VVV = std::vector<VV>;

    std::vector<double>* L_spans;   // the caller's L
    std::vector<double> a_spans;    // left-end flexibility per span
    std::vector<double> b_spans;    // cross flexibility per span
    std::vector<double> c_spans;    // right-end flexibility per span
    std::vector<double> phy;        // left focal ratio per span
    std::vector<double> phy_prime;  // right focal ratio per span
    VV support_moment;              // [support][grid point]
    VV span_node_positions;         // [span][node], local abscissae
    std::size_t total_nodes;
    std::size_t number_of_spans;
    double steps;
    std::vector<double>* E_spans;   // the caller's E
    std::vector<double>* I_spans;   // the caller's I
    VVV iso_bending_moments;        // [span][section][node]
    VVV iso_rotations;
    VVV iso_shear_force_abscissa;   // rows list the section's node twice
    VVV iso_shear_forces;
    VVV iso_deflections;
    VVV all_abscissa;               // [span][section][entry of the shear row]
    VV omega_second_spans;          // [span][node]
    VV omega_prime_spans;
    VV loaded_span_left_moment;     // [span i][node]: moment over support i
    VV loaded_span_right_moment;    // [span i][node]: moment over support i + 1
    VVV left_support_moments;       // [loaded span i][support 0 .. i][node]
    VVV right_support_moments;      // [loaded span i][support i + 1 .. n][node]
    VVV span_support_moments;       // [loaded span i][support 0 .. n][node]

    // Supports (after the erasure) that stood on each side of an interior
    // zero-length span: built-in supports. Ascending, no repeats. A load on one
    // side of such a support has no effect on the other side.
    std::vector<std::size_t> built_in_supports;

    Hyperstatique(std::vector<double>& E, std::vector<double>& I, std::vector<double>& L,
                  const double& steps);

    std::vector<double> PointsXCoordinates(const VV& positions) const;
    VVV ShearForceAllAbscissa() const;
    VV LoadedSpanLeftMoment() const;
    VV LoadedSpanRightMoment() const;
    VV LeftSupportMoments(int i, const VV& left) const;
    VV RightSupportMoments(int i, const VV& right) const;

    VVV BendingMoments() const;
    VVV Deflection() const;
    VVV Rotation() const;
    VVV ShearForce(bool get_all_abscissa) const;
};
