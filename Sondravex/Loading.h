#pragma once
// Moving loads over one influence-curve family: the effect of axles and
// piecewise-uniform stretches on one section, their extremes as the loads travel
// along the grid, and the point, distributed and combined envelopes over the beam.
//
// Indexing: curves[span][section][g] is the ordinate at that section for a unit
// load at grid point g, whose abscissa is position[g]. Interior supports appear
// twice in the grid; an abscissa snaps to the lowest of equally near grid points.
//
// Arguments outside the data (a span, section, begin or end beyond its list or row,
// begin > end) raise std::out_of_range; loads whose `length` is too short for their
// intensities, and curve families or section lists that do not cover the spans,
// raise std::invalid_argument. Messages start with the operation's name.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Sondravex/Configuration.h"
#include "Sondravex/Records.h"

class Loading : public Configuration {
public:
    struct CriticalSectionResult {
        load_delivery point;
        load_delivery rect;
        load_delivery combined;
    };

    load_delivery rectangular_load;  // distributed loads, each at its own worst reference
    load_delivery point_load;        // point loads, each at its own worst reference
    load_delivery combined_load;     // all loads together at one shared reference
    std::vector<std::vector<double>> span_node_positions;   // [span][section]
    std::vector<std::vector<std::vector<double>>> curves;   // [span][section][grid point]
    std::vector<double> position;                           // abscissa of each grid point

    // Computes the three envelopes over every section of every span of non-zero length.
    Loading(std::vector<std::vector<std::vector<double>>> curves, std::vector<double> position,
            std::vector<std::vector<double>> span_node_positions, const std::vector<double>& spans,
            const std::vector<load>& point_loads, const std::vector<load>& distrib_loads);

    // Grid index nearest to x, or position.size() when x lies off the beam.
    std::size_t nearestIndex(double x) const;

    // intensity * curves[span][section][alpha]; an alpha beyond the row prints a
    // warning line on standard output and gives 0.0.
    double onePointLoad(double intensity, std::size_t span, std::size_t section,
                        std::size_t alpha) const;

    // intensity times the trapezoid integral of the row from grid point begin to end.
    double oneRectangularLoad(double intensity, std::size_t span, std::size_t section,
                              std::size_t begin, std::size_t end) const;

    // Extreme effect of one axle convoy / one distributed load moved over every grid point.
    Position1D pluralPointLoad(const std::vector<double>& intensity, const std::vector<double>& length,
                               std::size_t span, std::size_t section) const;
    Position1D pluralRectangularLoad(const std::vector<double>& intensity,
                                     const std::vector<double>& length, std::size_t span,
                                     std::size_t section) const;

    // Every point and distributed load at one shared reference point, moved over the grid.
    CombineLoadPosition combinedLoadAt(std::size_t span, std::size_t section) const;

    // The three envelopes over the sections of one span.
    CriticalSectionResult computeCriticalSection(std::size_t span) const;

private:
    // What the construction's sweeps found at every section of each span: each
    // load's own extreme, [section * loads + load], and the combined extreme,
    // [section], with the shares of the span's combined extreme. computeCriticalSection
    // starts from them while the load lists are still the ones they were found for
    // (curves and position are inputs, never changed after construction). Left empty
    // where a row may draw warnings, which a critical section must print again.
    struct Swept {
        std::vector<Position1D> point;
        std::vector<Position1D> rect;
        std::vector<Position1D> combined;
        std::map<std::string, std::map<std::string, double>> combined_shares;
    };
    std::vector<Swept> swept_;
    std::vector<load> swept_point_loads_;
    std::vector<load> swept_distrib_loads_;
};
