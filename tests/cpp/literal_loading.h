/*
 * Finds, from influence curves sampled on one beam grid, the section and load placement that give
 * the largest response for point-load trains, for distributed-load trains, and for both acting
 * together. nearestIndex snaps a coordinate to a grid point, onePointLoad and oneRectangularLoad
 * read or integrate one curve row, and pluralPointLoad and pluralRectangularLoad slide a whole
 * train over every grid point. The constructor fills point_load, rectangular_load and
 * combined_load once, so they are ready when it returns; computeCriticalSection repeats the same
 * search for a single span. All of it reads curves[span][section][grid point], laid out on
 * position.
 */
#pragma once
// Reference implementation of the moving-load procedures, written step by step
// with no search structure, no reuse between sections and no shortcut: every axle
// and stretch end is snapped by a scan from the first grid point, for every section.
// It is the yardstick the engine's fast path must match bit for bit, and the
// baseline of the loading benchmark. Valid input only: it checks nothing.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Sondravex/Records.h"
#include "Sondravex/RemoveIndices.h"
#include "Sondravex/Search.h"

namespace literal {

using Detail = std::map<std::string, std::map<std::string, double>>;

// Running sums, with the first entry being l[0] itself: {2, 3, 4} gives {2, 5, 9}, and an empty
// list gives an empty one. Entry k is axle k's offset from the reference point.
inline std::vector<double> running_offsets(const std::vector<double>& l) {
    std::vector<double> o;
    double acc = 0.0;
    for (std::size_t k = 0; k < l.size(); ++k) {
        acc = (k == 0) ? l[0] : acc + l[k];
        o.push_back(acc);
    }
    return o;
}

// Key of one axle in a detail map: the intensity is truncated toward zero and the index is counted
// from 1, so 120.7 with k = 0 gives "120 1".
inline std::string axle_key(double intensity, std::size_t k) {
    return std::to_string(static_cast<int>(intensity)) + " " + std::to_string(k + 1);
}

class Loading {
public:
    // The three winners for one span: point trains, distributed trains, and both together.
    struct CriticalSectionResult {
        load_delivery point;
        load_delivery rect;
        load_delivery combined;
    };

    std::vector<double> spans;
    std::vector<load> point_loads;
    std::vector<load> distrib_loads;
    load_delivery rectangular_load;
    load_delivery point_load;
    load_delivery combined_load;
    std::vector<std::vector<double>> span_node_positions;
    std::vector<std::vector<std::vector<double>>> curves;
    std::vector<double> position;

    Loading(std::vector<std::vector<std::vector<double>>> curves_, std::vector<double> position_,
            std::vector<std::vector<double>> span_node_positions_, const std::vector<double>& spans_,
            const std::vector<load>& point_loads_, const std::vector<load>& distrib_loads_)
        : spans(spans_),
          point_loads(point_loads_),
          distrib_loads(distrib_loads_),
          span_node_positions(std::move(span_node_positions_)),
          curves(std::move(curves_)),
          position(std::move(position_)) {
        // Only the number of nonzero spans is taken from this; every later loop reads rows 0 to nz
        // - 1 of span_node_positions and curves.
        std::vector<std::size_t> zero;
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (spans[i] == 0.0)
                zero.push_back(i);
        std::vector<double> kept = spans;
        Remove_indices(kept, zero);
        const std::size_t nz = kept.size();

        // Each envelope puts every load at its own worst position, independently of the other
        // loads.
        point_load = envelope(nz, point_loads, true);
        rectangular_load = envelope(nz, distrib_loads, false);

        std::vector<double> m_s;
        std::vector<std::size_t> c_s;
        std::vector<double> pos_s;
        std::vector<Detail> add_s;
        // For each span, the section whose combined total wins, and where and with what
        // contributions it wins.
        for (std::size_t s = 0; s < nz; ++s) {
            std::vector<CombineLoadPosition> results;
            std::vector<double> values;
            for (std::size_t c = 0; c < span_node_positions[s].size(); ++c) {
                results.push_back(combinedLoadAt(s, c));
                values.push_back(results.back().value);
            }
            const double m = Max_abs_value(values);
            const std::size_t c = Indice_of(values, m);
            m_s.push_back(m);
            c_s.push_back(c);
            pos_s.push_back(results[c].position);
            add_s.push_back(results[c].addition);
        }
        // The overall winner is the span whose best section won, and its section, position and
        // details are copied over.
        combined_load.maximum_value = Max_abs_value(m_s);
        const std::size_t s = Indice_of(m_s, combined_load.maximum_value);
        combined_load.span = s;
        combined_load.section = c_s[s];
        combined_load.position = pos_s[s];
        combined_load.load = add_s[s];
    }

    // Returns n, one past the last index, as a sentinel for x off the grid. It relies on position
    // ascending and holding at least one point.
    std::size_t nearestIndex(double x) const {
        const std::size_t n = position.size();
        if (x < position[0] || x > position[n - 1])
            return n;
        double best = std::abs(position[0] - x);
        std::size_t idx = 0;
        // A strict less-than keeps the earlier point on a tie: on {0, 1, 2, 3}, x = 1.5 is equally
        // far from 1 and 2 and gives 1.
        for (std::size_t i = 1; i < n; ++i) {
            const double d = std::abs(position[i] - x);
            if (d < best) {
                idx = i;
                best = d;
            }
            // Once a point lies farther right than the best distance allows, no later point can be
            // closer, so the scan stops.
            if (position[i] > x + best)
                break;
        }
        return idx;
    }

    // alpha is a grid index, usually one returned by nearestIndex.
    double onePointLoad(double intensity, std::size_t span, std::size_t section, std::size_t alpha) const {
        const std::vector<double>& row = curves[span][section];
        // An alpha past the row, including the sentinel n when the row has n entries, prints a
        // warning and contributes 0.
        if (alpha < row.size())
            return intensity * row[alpha];
        std::cout << "Warning: Alpha value exceeds the maximum defined in CURVES for span " << span
                  << " and section " << section << ". Returning 0." << std::endl;
        return 0.0;
    }

    // Trapezoid integral of the curve row from grid point begin to end, both included; begin equal
    // to end gives 0.
    double oneRectangularLoad(double intensity, std::size_t span, std::size_t section,
                              std::size_t begin, std::size_t end) const {
        std::vector<double> xs, ys;
        for (std::size_t g = begin; g <= end; ++g) {
            xs.push_back(position[g]);
            ys.push_back(curves[span][section][g]);
        }
        // c collects the rounding each addition loses and is added back at the end. With xs {0, 1,
        // 2} and ys {1, 3, 1}, the terms are 2 and 2, which gives 4 times intensity.
        double s = 0.0, c = 0.0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const double term = ((ys[i + 1] + ys[i]) * (xs[i + 1] - xs[i])) * 0.5;
            const double t = s + term;
            c = c + ((s - t) + term);
            s = t;
        }
        return (c + s) * intensity;
    }

    Position1D pluralPointLoad(const std::vector<double>& intensity, const std::vector<double>& length,
                               std::size_t span, std::size_t section) const {
        // Every axle is offset by at least length[0], because the first offset is length[0]
        // itself.
        const std::vector<double> o = running_offsets(length);
        const std::size_t n = position.size();
        std::vector<double> totals;
        for (std::size_t r = 0; r < n; ++r) {
            const double p = position[r];
            double total = 0.0;
            for (std::size_t k = 0; k < intensity.size(); ++k) {
                // An axle that falls off the beam is skipped, so trains partly on the beam still
                // count.
                const double x = o[k] + p;
                if (position[0] <= x && x <= position[n - 1])
                    total += onePointLoad(intensity[k], span, section, nearestIndex(x));
            }
            totals.push_back(total);
        }
        const double value = Max_abs_value(totals);
        // The grid point where the train gives its largest magnitude, and that value.
        return Position1D{Indice_of(totals, value), value};
    }

    Position1D pluralRectangularLoad(const std::vector<double>& intensity,
                                     const std::vector<double>& length, std::size_t span,
                                     std::size_t section) const {
        // Stretch k runs from o[k] to o[k + 1], so length needs one more entry than intensity:
        // length {0, 2} with intensity {5} loads p to p + 2.
        const std::vector<double> o = running_offsets(length);
        const std::size_t n = position.size();
        std::vector<double> totals;
        for (std::size_t r = 0; r < n; ++r) {
            const double p = position[r];
            double total = 0.0;
            for (std::size_t k = 0; k < intensity.size(); ++k) {
                std::size_t i0 = 0, i1 = 0;
                // A stretch that is clipped away or snaps to a single point adds nothing.
                if (stretch_ends(o[k], o[k + 1], p, i0, i1))
                    total += oneRectangularLoad(intensity[k], span, section, i0, i1);
            }
            totals.push_back(total);
        }
        const double value = Max_abs_value(totals);
        return Position1D{Indice_of(totals, value), value};
    }

    // Unlike envelope, all point and distributed trains share one reference point p here, and
    // their values are summed at that point.
    CombineLoadPosition combinedLoadAt(std::size_t span, std::size_t section) const {
        const std::size_t n = position.size();
        std::vector<double> totals;
        std::vector<Detail> details;
        for (std::size_t r = 0; r < n; ++r) {
            const double p = position[r];
            Detail detail;
            double total = 0.0;
            for (const load& L : point_loads) {
                std::map<std::string, double> d;
                const std::vector<double> o = running_offsets(L.length);
                for (std::size_t k = 0; k < L.intensity.size(); ++k) {
                    const double x = o[k] + p;
                    const std::size_t j = nearestIndex(x);
                    // The sentinel from nearestIndex is turned into 0 here, without a warning,
                    // before onePointLoad is reached.
                    const double v = j < n ? onePointLoad(L.intensity[k], span, section, j) : 0.0;
                    total += v;
                    d[axle_key(L.intensity[k], k)] = v;
                }
                d["Position"] = p + L.length[0];
                // Two loads with the same name share one detail entry, and the later one
                // overwrites it, although both still count in total.
                detail[L.name] = d;
            }
            for (const load& L : distrib_loads) {
                std::map<std::string, double> d;
                const std::vector<double> o = running_offsets(L.length);
                for (std::size_t k = 0; k < L.intensity.size(); ++k) {
                    std::size_t i0 = 0, i1 = 0;
                    double v = 0.0;
                    if (stretch_ends(o[k], o[k + 1], p, i0, i1))
                        v = oneRectangularLoad(L.intensity[k], span, section, i0, i1);
                    total += v;
                    d[axle_key(L.intensity[k], k)] = v;
                }
                d["Position"] = L.length[0] + p;
                detail[L.name] = d;
            }
            totals.push_back(total);
            details.push_back(detail);
        }
        const double value = Max_abs_value(totals);
        const std::size_t m = Indice_of(totals, value);
        // The detail is kept for the winning grid point only, next to its index and coordinate.
        return CombineLoadPosition{m, position[m], value, details[m]};
    }

    CriticalSectionResult computeCriticalSection(std::size_t span) const {
        CriticalSectionResult res;
        // critical does the search that envelope does, but for this span alone.
        res.point = critical(span, point_loads, true);
        res.rect = critical(span, distrib_loads, false);
        std::vector<CombineLoadPosition> results;
        std::vector<double> values;
        for (std::size_t c = 0; c < span_node_positions[span].size(); ++c) {
            results.push_back(combinedLoadAt(span, c));
            values.push_back(results.back().value);
        }
        const double m = Max_abs_value(values);
        const std::size_t c = Indice_of(values, m);
        res.combined.span = span;
        res.combined.section = c;
        res.combined.maximum_value = m;
        res.combined.position = results[c].position;
        res.combined.load = results[c].addition;
        return res;
    }

private:
    // The stretch from p + a to p + b, clipped to the beam, both ends snapped;
    // false when nothing of it is integrated.
    bool stretch_ends(double a, double b, double p, std::size_t& i0, std::size_t& i1) const {
        // Clipping first keeps both ends on the grid. A stretch narrower than the grid step can
        // snap both ends to one point and so return false: with step 1, the stretch 0.2 to 0.4
        // snaps both ends to 0.
        const std::size_t n = position.size();
        const double lo = std::max(position[0], p + a);
        const double hi = std::min(position[n - 1], p + b);
        if (!(lo < hi))
            return false;
        i0 = nearestIndex(lo);
        i1 = nearestIndex(hi);
        if (i0 == n)
            i0 = 0;
        if (i1 == n)
            i1 = n - 1;
        // Only a stretch covering at least one grid interval is integrated.
        return i1 > i0;
    }

    Position1D plural(const load& L, std::size_t s, std::size_t c, bool point) const {
        return point ? pluralPointLoad(L.intensity, L.length, s, c)
                     : pluralRectangularLoad(L.intensity, L.length, s, c);
    }

    // rs[i] belongs to loads[i]. alpha is the grid index stored as a double, and Position is its
    // coordinate.
    Detail details_of(const std::vector<Position1D>& rs, const std::vector<load>& loads) const {
        Detail detail;
        for (std::size_t i = 0; i < loads.size(); ++i)
            detail[loads[i].name] = {{"alpha", static_cast<double>(rs[i].max_position)},
                                     {"value", rs[i].value},
                                     {"Position", position[rs[i].max_position]}};
        return detail;
    }

    // Per span it finds the best section by summed per-load maxima, then the best span among those
    // winners; nz spans are visited.
    load_delivery envelope(std::size_t nz, const std::vector<load>& loads, bool point) const {
        std::vector<double> m_s;
        std::vector<std::size_t> c_s;
        std::vector<Detail> d_s;
        for (std::size_t s = 0; s < nz; ++s) {
            std::vector<double> totals;
            std::vector<Detail> details;
            for (std::size_t c = 0; c < span_node_positions[s].size(); ++c) {
                double total = 0.0;
                Detail detail;
                for (const load& L : loads) {
                    const Position1D r = plural(L, s, c, point);
                    total += r.value;
                    detail[L.name] = {{"alpha", static_cast<double>(r.max_position)},
                                      {"value", r.value},
                                      {"Position", position[r.max_position]}};
                }
                totals.push_back(total);
                details.push_back(detail);
            }
            // The section chosen for span s, together with its per-load details, is kept so the
            // final pick can copy it.
            const double m = Max_abs_value(totals);
            const std::size_t c = Indice_of(totals, m);
            m_s.push_back(m);
            c_s.push_back(c);
            d_s.push_back(details[c]);
        }
        load_delivery out;
        out.maximum_value = Max_abs_value(m_s);
        out.span = Indice_of(m_s, out.maximum_value);
        out.section = c_s[out.span];
        out.load = d_s[out.span];
        return out;
    }

    // Two passes: the totals pick the section, then each load's placement is recomputed at that
    // section to fill the details.
    load_delivery critical(std::size_t span, const std::vector<load>& loads, bool point) const {
        std::vector<double> totals;
        for (std::size_t c = 0; c < span_node_positions[span].size(); ++c) {
            double total = 0.0;
            for (const load& L : loads)
                total += plural(L, span, c, point).value;
            totals.push_back(total);
        }
        load_delivery out;
        out.span = span;
        out.maximum_value = Max_abs_value(totals);
        out.section = Indice_of(totals, out.maximum_value);
        std::vector<Position1D> rs;
        for (const load& L : loads)
            rs.push_back(plural(L, span, out.section, point));
        out.load = details_of(rs, loads);
        return out;
    }
};

}  // namespace literal
