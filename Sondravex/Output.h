#pragma once
// The results object: one continuous beam, its four influence families with their
// extremes, the caller's moving loads and the eight load envelopes, and the export
// folder tree they are written to.
//
// Lifetime: as for Hyperstatique, the beam part refers to the caller's E, I and L
// vectors, which must outlive the Output and stay unchanged while it is used.
//
// Work runs in waves of asynchronous tasks: every task of a wave starts before the
// first join; joins run in launch order and the calling thread alone stores each
// result. A task that fails makes its wave wait for the rest before the first
// failure in launch order leaves; the state flag keeps its previous value.

#include <filesystem>
#include <vector>

#include "Sondravex/Hyperstatique.h"
#include "Sondravex/Records.h"
#include "Sondravex/io/ProjectPaths.h"

class Output : public Hyperstatique {
public:
    struct LoadEnvelope {
        load_delivery point_load;        // point loads, each at its own worst reference
        load_delivery rectangular_load;  // distributed loads, each at its own worst reference
        load_delivery combined_load;     // all loads together at one shared reference
    };

    VVV BM;                        // [span][section][grid point]
    VVV SF;                        // [span][section][entry]: total_nodes + 1 entries, the section's node twice
    VVV Def;
    VVV Rot;
    VVV shear_force_all_abscissa;  // abscissa of every entry of SF
    std::vector<double> X;         // abscissa of every grid point; interior supports twice
    std::vector<double> node_lengths;  // abscissae of the supports

    Position3D bending_moment_max_positions;
    Position3D deflection_max_positions;
    Position3D rotation_max_positions;
    Position3D shear_force_max_positions;   // k indexes the shear row
    Position2D support_moment_max_positions;  // i is a support, j a grid point

    LoadEnvelope bending_moment_general_envelope;
    LoadEnvelope shear_force_general_envelope;
    LoadEnvelope deflection_general_envelope;
    LoadEnvelope rotation_general_envelope;
    LoadEnvelope bending_moment_critical_envelope;
    LoadEnvelope shear_force_critical_envelope;
    LoadEnvelope deflection_critical_envelope;
    LoadEnvelope rotation_critical_envelope;

    ProjectPaths paths;

    bool is_computed = false;
    bool is_load_envelopes_computed = false;
    bool is_loads_set = false;

    std::vector<load> point_loads;
    std::vector<load> distrib_loads;

    // Builds the beam (erasing zero-length spans from the caller's lists) and the
    // path tree; computes nothing and touches no disk.
    Output(std::vector<double>& E, std::vector<double>& I, std::vector<double>& L, const double& steps,
           std::filesystem::path root);

    // The four families, the abscissae and the five extremes; a no-op once done unless forced.
    void compute(bool force);

    // Copies the loads; the envelopes keep what they hold until recomputed.
    void setLoads(const std::vector<load>& point_loads, const std::vector<load>& distrib_loads);

    // The general and critical-section envelopes of every family; needs setLoads first.
    // Shear rows are priced on the grid (shearRowsOnGrid), once with each of the two
    // ordinates at the section; each record keeps the larger magnitude, the left
    // ordinate's on ties. The critical wave reuses the general wave's Loadings.
    void computeLoadEnvelopes(bool force);

    // Each computes what it needs without forcing, creates the whole folder tree,
    // then writes its files in parallel tasks.
    void exportInfluenceLines();
    void exportCriticalValues();
    void exportLoadEnvelopes();
    void exportAll();
};

// The entry of largest magnitude with its sign; of equal magnitudes the last
// visited in (span, section, entry) order. NaN never wins; all zero when nothing does.
Position3D maxAbsPosition3D(const Hyperstatique::VVV& family);

// Shear rows brought into line with the grid. A shear row holds one entry more
// than the grid: two at the section's own node (load just left, then just right
// of the section), so past the section entry e belongs to grid point e - 1.
// Each aligned row keeps one of those two ordinates at the section's node (the
// right one when right_of_section) and gives every other grid point its own
// entry. Sections are the nodes of their span, so the section's grid point
// follows from the shape of the family; a row too short for it is refused
// (std::invalid_argument).
Hyperstatique::VVV shearRowsOnGrid(const Hyperstatique::VVV& rows, bool right_of_section);
