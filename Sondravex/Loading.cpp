#include "Sondravex/Loading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "Sondravex/GridSnap.h"
#include "Sondravex/InputChecks.h"
#include "Sondravex/RemoveIndices.h"
#include "Sondravex/Search.h"

// How the envelopes stay exact and fast.
//
// Where an axle or a stretch end snaps depends on the load and the reference
// point only, never on the section, so every snap is computed once per call
// (per construction for the envelopes) by bisection (GridSnap) and reused for
// every section: the Plan. An axle's grid index minus the reference index is
// constant over long runs of reference points, so the Plan also keeps each axle's
// runs, and the point-load sweep (add_axle, fed by convoy_totals) adds one axle at
// a time over contiguous slices of the row: per reference point the same products
// added in axle order as the one-total-at-a-time sum, but in loops the compiler
// vectorises. The combined totals start from the first point load's own.
//
// The trapezoid terms of a row are formed once per row; the compensated running
// sum over a stretch is kept as it is, term by term, since its rounding depends on
// where the stretch starts. Each stretch value is then shared by the distributed
// and the combined envelope of its section, and a detail map is only built where
// it is kept. Totals, extremes and ties are formed in the reference order: the
// same operations on the same operands, so the same bits.
//
// sweep_span runs the three sweeps of every section of a span and keeps each
// load's extreme and the combined one per section (SpanExtremes); the envelopes
// are reduced from those. The construction keeps them, so that a critical section
// asked for with the same loads only reduces its span's again.
//
// The only output is the warning line of an axle beyond its row. It can only be
// printed on a row shorter than the grid; whenever that can happen the envelopes
// run one kind after the other (point, then distributed, then combined,
// envelopes_by_kind), so the warnings come out in the same number and order, and
// nothing is kept. Otherwise nothing can tell the orders apart, as the only
// failure any sweep can meet is the search's, with one message.

namespace {

using Detail = std::map<std::string, std::map<std::string, double>>;
using Row = std::vector<double>;

void warn_alpha(std::size_t span, std::size_t section) {
    std::cout << "Warning: Alpha value exceeds the maximum defined in CURVES for span " << span
              << " and section " << section << ". Returning 0." << std::endl;
}

// o[k] = l[0] + ... + l[k], accumulated from the left.
std::vector<double> running_offsets(const std::vector<double>& l) {
    std::vector<double> o(l.size());
    for (std::size_t k = 0; k < l.size(); ++k)
        o[k] = (k == 0) ? l[0] : o[k - 1] + l[k];
    return o;
}

// Truncated intensity, one blank, the 1-based rank. An intensity that does not
// truncate into a 32-bit int (or NaN) has no meaningful key; it gets a readable one.
std::string axle_key(double intensity, std::size_t k) {
    std::string head;
    if (intensity > -2147483649.0 && intensity < 2147483648.0) {
        head = std::to_string(static_cast<int>(intensity));
    } else if (std::isnan(intensity)) {
        head = "nan";
    } else {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.0f", std::trunc(intensity));
        head = buf;
    }
    return head + " " + std::to_string(k + 1);
}

std::string who_str(const char* who) { return std::string("Loading::") + who + ": "; }

// --- refusals of arguments outside the data ---------------------------------

const Row& row_at(const Loading& ld, std::size_t span, std::size_t section, const char* who) {
    if (span >= ld.curves.size())
        throw std::out_of_range(who_str(who) + "travée " + std::to_string(span) +
                                " hors limites (curves compte " + std::to_string(ld.curves.size()) +
                                " travée(s)).");
    if (section >= ld.curves[span].size())
        throw std::out_of_range(who_str(who) + "section " + std::to_string(section) +
                                " hors limites (curves[" + std::to_string(span) + "] compte " +
                                std::to_string(ld.curves[span].size()) + " section(s)).");
    return ld.curves[span][section];
}

// A point load reads length[0 .. k] for axle k, a distributed one length[0 .. k + 1]
// for stretch k, and every load length[0].
void check_lengths(const std::vector<double>& intensity, const std::vector<double>& length,
                   bool distributed, const char* who, const std::string& which) {
    const std::size_t need = std::max<std::size_t>(1, intensity.size() + (distributed ? 1 : 0));
    if (length.size() >= need)
        return;
    const std::string n_i = std::to_string(intensity.size());
    throw std::invalid_argument(
        who_str(who) + which + "'length' compte " + std::to_string(length.size()) +
        " valeur(s) pour " + n_i + (distributed ? " tronçon(s)" : " essieu(x)") +
        " ; il en faut au moins " + std::to_string(need) +
        (distributed ? " (le départ, puis la longueur de chaque tronçon)."
                     : " (le départ du premier essieu, puis l'écart de chaque essieu suivant)."));
}

void check_load_lists(const Loading& ld, const char* who) {
    for (std::size_t i = 0; i < ld.point_loads.size(); ++i) {
        const load& L = ld.point_loads[i];
        check_lengths(L.intensity, L.length, false, who,
                      "charge ponctuelle n° " + std::to_string(i) + " (\"" + L.name + "\") : ");
    }
    for (std::size_t i = 0; i < ld.distrib_loads.size(); ++i) {
        const load& L = ld.distrib_loads[i];
        check_lengths(L.intensity, L.length, true, who,
                      "charge répartie n° " + std::to_string(i) + " (\"" + L.name + "\") : ");
    }
}

// Section rows of `span` for the sections listed in span_node_positions.
void check_span_rows(const Loading& ld, std::size_t span, const char* who) {
    const std::size_t listed = ld.span_node_positions[span].size();
    if (ld.curves[span].size() < listed)
        throw std::invalid_argument(who_str(who) + "curves[" + std::to_string(span) + "] ne compte que " +
                                    std::to_string(ld.curves[span].size()) +
                                    " section(s) alors que span_node_positions[" + std::to_string(span) +
                                    "] en liste " + std::to_string(listed) + ".");
}

// --- snaps, once per call ----------------------------------------------------

// Reference points r0 <= r < r1 at which an axle stands at grid index r + shift.
struct Run {
    std::size_t r0;
    std::size_t r1;
    std::ptrdiff_t shift;
};

// Per point load: the grid index of each axle at each reference point,
// [r * axles + k]. `plural` holds n where the single-load sweep skips the axle
// (off the beam), `combined` what nearestIndex gives (n off the beam). The same
// indices, axle by axle, as runs of constant shift with the off-beam points left
// out, are what the section sweeps read: within a run an axle walks the row as a
// contiguous slice.
struct AxleSnaps {
    std::size_t axles = 0;
    std::vector<std::size_t> plural;
    std::vector<std::size_t> combined;
    std::vector<std::vector<Run>> plural_runs;    // [axle]
    std::vector<std::vector<Run>> combined_runs;  // [axle]
};

// The runs of axle k in an index table [r * axles + k]; indices of n or more are off the beam.
std::vector<Run> runs_of(const std::vector<std::size_t>& index, std::size_t axles, std::size_t k,
                         std::size_t n) {
    std::vector<Run> runs;
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t j = index[r * axles + k];
        if (j >= n)
            continue;
        const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(j) - static_cast<std::ptrdiff_t>(r);
        if (!runs.empty() && runs.back().r1 == r && runs.back().shift == shift)
            runs.back().r1 = r + 1;
        else
            runs.push_back({r, r + 1, shift});
    }
    return runs;
}

// Per distributed load: the snapped ends of each stretch at each reference point,
// [r * stretches + k]; i1 > i0 exactly where the stretch is integrated.
struct StretchSnaps {
    std::size_t stretches = 0;
    std::vector<std::size_t> i0;
    std::vector<std::size_t> i1;
};

AxleSnaps snap_axles(const GridSnap& snap, const std::vector<double>& pos,
                     const std::vector<double>& intensity, const std::vector<double>& length) {
    const std::size_t n = pos.size();
    const std::vector<double> o = running_offsets(length);
    AxleSnaps a;
    a.axles = intensity.size();
    a.plural.resize(n * a.axles);
    a.combined.resize(n * a.axles);
    for (std::size_t r = 0; r < n; ++r) {
        const double p = pos[r];
        for (std::size_t k = 0; k < a.axles; ++k) {
            const double x = o[k] + p;
            const std::size_t j = snap.nearest(x);
            a.combined[r * a.axles + k] = j;
            a.plural[r * a.axles + k] = (pos[0] <= x && x <= pos[n - 1]) ? j : n;
        }
    }
    for (std::size_t k = 0; k < a.axles; ++k) {
        a.plural_runs.push_back(runs_of(a.plural, a.axles, k, n));
        a.combined_runs.push_back(runs_of(a.combined, a.axles, k, n));
    }
    return a;
}

StretchSnaps snap_stretches(const GridSnap& snap, const std::vector<double>& pos,
                            const std::vector<double>& intensity, const std::vector<double>& length) {
    const std::size_t n = pos.size();
    const std::vector<double> o = running_offsets(length);
    StretchSnaps st;
    st.stretches = intensity.size();
    st.i0.assign(n * st.stretches, 0);
    st.i1.assign(n * st.stretches, 0);
    for (std::size_t r = 0; r < n; ++r) {
        const double p = pos[r];
        for (std::size_t k = 0; k < st.stretches; ++k) {
            const double lo = std::max(pos[0], p + o[k]);
            const double hi = std::min(pos[n - 1], p + o[k + 1]);
            if (!(lo < hi))
                continue;
            std::size_t i0 = snap.nearest(lo);
            std::size_t i1 = snap.nearest(hi);
            if (i0 == n)
                i0 = 0;
            if (i1 == n)
                i1 = n - 1;
            if (i1 > i0) {
                st.i0[r * st.stretches + k] = i0;
                st.i1[r * st.stretches + k] = i1;
            }
        }
    }
    return st;
}

// Largest grid index any stretch reaches (0 when none is integrated): every row
// a distributed stretch is integrated on must hold it.
std::size_t stretch_reach(const std::vector<StretchSnaps>& all) {
    std::size_t reach = 0;
    for (const StretchSnaps& st : all)
        for (std::size_t v : st.i1)
            reach = std::max(reach, v);
    return reach;
}

void check_stretch_row(const Row& row, std::size_t reach, std::size_t span, std::size_t section,
                       const char* who) {
    if (reach > 0 && row.size() <= reach)
        throw std::invalid_argument(who_str(who) + "la ligne curves[" + std::to_string(span) + "][" +
                                    std::to_string(section) + "] ne compte que " +
                                    std::to_string(row.size()) +
                                    " valeur(s), mais une charge répartie y est intégrée jusqu'au point "
                                    "de grille " + std::to_string(reach) + ".");
}

// --- one row ---------------------------------------------------------------

// Trapezoid terms of a row, term g between grid points g and g + 1, for g < upto.
void row_terms(const std::vector<double>& pos, const Row& y, std::size_t upto, std::vector<double>& T) {
    T.resize(upto);
    for (std::size_t g = 0; g < upto; ++g)
        T[g] = ((y[g + 1] + y[g]) * (pos[g + 1] - pos[g])) * 0.5;
}

// The running sum carries each addition's rounding error in c and adds it back
// at the end; no magnitude test, so the bits depend on the order of the terms.
struct CompensatedSum {
    double s = 0.0;
    double c = 0.0;
    void add(double term) {
        const double t = s + term;
        c = c + ((s - t) + term);
        s = t;
    }
    double result() const { return c + s; }
};

double compensated(const double* T, std::size_t i0, std::size_t i1) {
    CompensatedSum sum;
    for (std::size_t g = i0; g < i1; ++g)
        sum.add(T[g]);
    return sum.result();
}

double axle_value(double intensity, const Row& row, std::size_t j, std::size_t span, std::size_t section,
                  bool print) {
    if (j < row.size())
        return intensity * row[j];
    if (print)
        warn_alpha(span, section);
    return 0.0;
}

// Max_abs_value then Indice_of, in two straight passes. Max_abs_value keeps the
// first element of strictly largest magnitude, NaNs never replacing it: that is
// the first element whose magnitude is the largest non-NaN one, unless the first
// element is NaN (kept for good). Indice_of then finds that very element, since an
// earlier equal one would have the same magnitude. The largest magnitude is found
// lane-wise (comparisons and selections only, so exact), then its first holder.
Position1D extreme(const std::vector<double>& totals) {
    const std::size_t n = totals.size();
    const double* v = totals.data();
    if (n == 0 || std::isnan(v[0])) {
        const double value = Max_abs_value(totals);
        return Position1D{Indice_of(totals, value), value};  // throws for these
    }
    typedef double Pair __attribute__((vector_size(16)));
    Pair top = {std::abs(v[0]), std::abs(v[0])};
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        Pair a;
        std::memcpy(&a, v + i, sizeof a);
        a = Pair{std::abs(a[0]), std::abs(a[1])};
        top = a > top ? a : top;
    }
    double m = top[0] > top[1] ? top[0] : top[1];
    if (i < n && std::abs(v[i]) > m)
        m = std::abs(v[i]);
    std::size_t k = 0;
    while (std::abs(v[k]) != m)
        ++k;
    return Position1D{k, v[k]};
}

// One stretch at one reference point: integrate grid points i0 .. i1 of a row,
// scale by the intensity, store in slot `slot` of the row's stretch values.
struct Integration {
    std::size_t i0;
    std::size_t i1;
    std::size_t slot;
    double intensity;
};

// Everything that depends on the loads and the grid but not on the section.
struct Plan {
    const Loading& ld;
    GridSnap snap;
    std::size_t n;
    std::vector<AxleSnaps> axles;        // per point load
    std::vector<StretchSnaps> stretches;  // per distributed load
    std::vector<std::size_t> v_offset;    // start of each distributed load in a row's stretch values
    std::size_t v_size = 0;
    std::size_t reach = 0;
    std::size_t axle_count = 0;
    std::vector<Integration> jobs;  // every integrated stretch, the same for every row
    // The first point load's axles stand at the same grid points alone and combined
    // (they differ only for a NaN abscissa): the combined totals can start from its own.
    bool first_shared = false;

    explicit Plan(const Loading& l) : ld(l), snap(l.position), n(l.position.size()) {
        for (const load& L : ld.point_loads) {
            axles.push_back(snap_axles(snap, ld.position, L.intensity, L.length));
            axle_count += L.intensity.size();
        }
        for (const load& L : ld.distrib_loads) {
            stretches.push_back(snap_stretches(snap, ld.position, L.intensity, L.length));
            v_offset.push_back(v_size);
            v_size += n * L.intensity.size();
        }
        reach = stretch_reach(stretches);
        first_shared = !axles.empty() && axles[0].plural == axles[0].combined;
        for (std::size_t li = 0; li < stretches.size(); ++li) {
            const StretchSnaps& st = stretches[li];
            const std::vector<double>& I = ld.distrib_loads[li].intensity;
            for (std::size_t e = 0; e < st.i0.size(); ++e)
                if (st.i1[e] > st.i0[e])
                    jobs.push_back({st.i0[e], st.i1[e], v_offset[li] + e, I[e % st.stretches]});
        }
    }

    // No warning can come out of a row at least as long as the grid.
    bool may_warn(const Row& row) const { return axle_count > 0 && row.size() < n; }
};

// Scratch for one row: its trapezoid terms and the value of every stretch of every
// distributed load at every reference point (0.0 where not integrated).
struct RowWork {
    std::vector<double> T;
    std::vector<double> V;
    std::vector<double> totals;
    std::vector<double> first;     // the first point load's totals
    std::vector<double> combined;  // all loads together
};

// The stretch integrations of a row, several at once: each keeps its own running
// sum and correction, in its own term order, so its bits are those of the
// one-at-a-time sum; interleaving only lets the processor overlap their latencies.
void stretch_values(const Plan& P, const Row& row, RowWork& w) {
    row_terms(P.ld.position, row, P.reach, w.T);
    w.V.assign(P.v_size, 0.0);
    const double* T = w.T.data();
    const std::vector<Integration>& jobs = P.jobs;
    // Two pairs of lanes in 2-wide vectors: lane-wise IEEE operations, the same
    // as their scalar forms (no fused or reassociated arithmetic).
    typedef double Pair __attribute__((vector_size(16)));
    constexpr std::size_t kLanes = 4;
    std::size_t j = 0;
    for (; j + kLanes <= jobs.size(); j += kLanes) {
        const Integration* q = jobs.data() + j;
        Pair s0 = {0.0, 0.0}, c0 = {0.0, 0.0}, s1 = {0.0, 0.0}, c1 = {0.0, 0.0};
        std::size_t common = q[0].i1 - q[0].i0;
        for (std::size_t l = 1; l < kLanes; ++l)
            common = std::min(common, q[l].i1 - q[l].i0);
        const double* t0 = T + q[0].i0;
        const double* t1 = T + q[1].i0;
        const double* t2 = T + q[2].i0;
        const double* t3 = T + q[3].i0;
        for (std::size_t t = 0; t < common; ++t) {
            const Pair a = {t0[t], t1[t]};
            const Pair b = {t2[t], t3[t]};
            const Pair ua = s0 + a;
            const Pair ub = s1 + b;
            c0 = c0 + ((s0 - ua) + a);
            c1 = c1 + ((s1 - ub) + b);
            s0 = ua;
            s1 = ub;
        }
        CompensatedSum sums[kLanes] = {{s0[0], c0[0]}, {s0[1], c0[1]}, {s1[0], c1[0]}, {s1[1], c1[1]}};
        for (std::size_t l = 0; l < kLanes; ++l) {
            for (std::size_t g = q[l].i0 + common; g < q[l].i1; ++g)
                sums[l].add(T[g]);
            w.V[q[l].slot] = sums[l].result() * q[l].intensity;
        }
    }
    for (; j < jobs.size(); ++j)
        w.V[jobs[j].slot] = compensated(T, jobs[j].i0, jobs[j].i1) * jobs[j].intensity;
}

// One axle convoy swept over the grid at one row.
Position1D point_sweep(std::size_t n, const AxleSnaps& a, const std::vector<double>& I, const Row& row,
                       std::size_t span, std::size_t section, std::vector<double>& totals) {
    totals.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        double total = 0.0;
        const std::size_t* j = a.plural.data() + r * a.axles;
        for (std::size_t k = 0; k < a.axles; ++k)
            if (j[k] != n)
                total += axle_value(I[k], row, j[k], span, section, true);
        totals[r] = total;
    }
    return extreme(totals);
}

// The point-load sweep proper. Each axle adds intensity * row[r + shift] to the
// total of every reference point r of each of its runs: per reference point the
// same product and the same addition as the axle-by-axle sum, and in axle order
// when the axles are added one after the other, but over contiguous slices of the
// row that the compiler vectorises. An axle off the beam adds nothing, as in the
// reference sum (which skips it, or adds a zero to a total that is never -0.0).
void add_axle(double* __restrict totals, const double* __restrict row, double intensity,
              const std::vector<Run>& runs) {
    for (const Run& u : runs) {
        double* t = totals + u.r0;
        const double* y = row + (static_cast<std::ptrdiff_t>(u.r0) + u.shift);
        const std::size_t len = u.r1 - u.r0;
        for (std::size_t i = 0; i < len; ++i)
            t[i] += intensity * y[i];
    }
}

// One axle convoy's totals over a row at least as long as the grid, where no axle
// can overrun the row and no warning can be due.
void convoy_totals(std::size_t n, const std::vector<std::vector<Run>>& runs, const std::vector<double>& I,
                   const Row& row, std::vector<double>& totals) {
    totals.assign(n, 0.0);
    for (std::size_t k = 0; k < runs.size(); ++k)
        add_axle(totals.data(), row.data(), I[k], runs[k]);
}

// One distributed load swept over the grid, from the row's stretch values.
Position1D stretch_sweep(const Plan& P, std::size_t li, const RowWork& w, std::vector<double>& totals) {
    const StretchSnaps& st = P.stretches[li];
    const double* V = w.V.data() + P.v_offset[li];
    totals.resize(P.n);
    for (std::size_t r = 0; r < P.n; ++r) {
        double total = 0.0;
        for (std::size_t k = 0; k < st.stretches; ++k) {
            const std::size_t e = r * st.stretches + k;
            if (st.i1[e] > st.i0[e])
                total += V[e];
        }
        totals[r] = total;
    }
    return extreme(totals);
}

// All loads together at each reference point of one row: the extreme total.
Position1D combined_sweep(const Plan& P, const RowWork& w, const Row& row, std::size_t span,
                          std::size_t section, std::vector<double>& totals) {
    const std::size_t n = P.n;
    totals.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        double total = 0.0;
        for (std::size_t li = 0; li < P.axles.size(); ++li) {
            const AxleSnaps& a = P.axles[li];
            const std::vector<double>& I = P.ld.point_loads[li].intensity;
            const std::size_t* j = a.combined.data() + r * a.axles;
            for (std::size_t k = 0; k < a.axles; ++k)
                total += j[k] < n ? axle_value(I[k], row, j[k], span, section, true) : 0.0;
        }
        for (std::size_t li = 0; li < P.stretches.size(); ++li) {
            const std::size_t K = P.stretches[li].stretches;
            const double* V = w.V.data() + P.v_offset[li] + r * K;
            for (std::size_t k = 0; k < K; ++k)
                total += V[k];
        }
        totals[r] = total;
    }
    return extreme(totals);
}

// combined_sweep over a row at least as long as the grid, once the row's point
// sweeps (w.first) and stretch values are done. The sum starts from the first point
// load's own totals where its axles stand at the same grid points, since these are
// the first additions of the combined total; with that load alone, its extreme is
// the combined one.
Position1D combined_fast(const Plan& P, RowWork& w, const Row& row, const Position1D& first_extreme) {
    const std::size_t n = P.n;
    std::size_t from = 0;
    if (P.first_shared) {
        if (P.axles.size() == 1 && P.stretches.empty())
            return first_extreme;
        w.combined = w.first;
        from = 1;
    } else {
        w.combined.assign(n, 0.0);
    }
    double* total = w.combined.data();
    for (std::size_t li = from; li < P.axles.size(); ++li) {
        const std::vector<double>& I = P.ld.point_loads[li].intensity;
        for (std::size_t k = 0; k < P.axles[li].axles; ++k)
            add_axle(total, row.data(), I[k], P.axles[li].combined_runs[k]);
    }
    for (std::size_t li = 0; li < P.stretches.size(); ++li) {
        const std::size_t K = P.stretches[li].stretches;
        const double* V = w.V.data() + P.v_offset[li];
        for (std::size_t k = 0; k < K; ++k)
            for (std::size_t r = 0; r < n; ++r)
                total[r] += V[r * K + k];
    }
    return extreme(w.combined);
}

// The per-axle and per-stretch shares of the combined total at reference point r.
Detail combined_detail(const Plan& P, const Row& row, std::size_t span, std::size_t section, std::size_t r) {
    const Loading& ld = P.ld;
    const std::size_t n = P.n;
    const double p = ld.position[r];
    Detail detail;
    for (std::size_t li = 0; li < P.axles.size(); ++li) {
        const load& L = ld.point_loads[li];
        const AxleSnaps& a = P.axles[li];
        std::map<std::string, double> d;
        for (std::size_t k = 0; k < a.axles; ++k) {
            const std::size_t j = a.combined[r * a.axles + k];
            d[axle_key(L.intensity[k], k)] = j < n ? axle_value(L.intensity[k], row, j, span, section, false) : 0.0;
        }
        d["Position"] = p + L.length[0];
        detail[L.name] = std::move(d);
    }
    std::vector<double> T;
    row_terms(ld.position, row, P.reach, T);
    for (std::size_t li = 0; li < P.stretches.size(); ++li) {
        const load& L = ld.distrib_loads[li];
        const StretchSnaps& st = P.stretches[li];
        std::map<std::string, double> d;
        for (std::size_t k = 0; k < st.stretches; ++k) {
            const std::size_t e = r * st.stretches + k;
            double v = 0.0;
            if (st.i1[e] > st.i0[e])
                v = compensated(T.data(), st.i0[e], st.i1[e]) * L.intensity[k];
            d[axle_key(L.intensity[k], k)] = v;
        }
        d["Position"] = L.length[0] + p;
        detail[L.name] = std::move(d);
    }
    return detail;
}

Detail sweep_detail(const Loading& ld, const std::vector<load>& loads, const std::vector<Position1D>& rs) {
    Detail detail;
    for (std::size_t i = 0; i < loads.size(); ++i)
        detail[loads[i].name] = {{"alpha", static_cast<double>(rs[i].max_position)},
                                 {"value", rs[i].value},
                                 {"Position", ld.position[rs[i].max_position]}};
    return detail;
}

// --- one span ----------------------------------------------------------------

// What the sweeps find at every section of one span: each load's own extreme,
// [section * loads + load], and the extreme of all loads together, [section].
struct SpanExtremes {
    std::vector<Position1D> point;
    std::vector<Position1D> rect;
    std::vector<Position1D> combined;
};

// The three sweeps of every section of span s together, on rows no axle can
// overrun (nothing is printed, so the order of the sweeps cannot show).
SpanExtremes sweep_span(const Plan& P, std::size_t s, RowWork& w) {
    const Loading& ld = P.ld;
    const std::size_t sections = ld.span_node_positions[s].size();
    SpanExtremes e;
    e.point.reserve(sections * ld.point_loads.size());
    e.rect.reserve(sections * ld.distrib_loads.size());
    e.combined.reserve(sections);
    for (std::size_t c = 0; c < sections; ++c) {
        const Row& row = ld.curves[s][c];
        Position1D first_extreme;
        for (std::size_t li = 0; li < P.axles.size(); ++li) {
            std::vector<double>& totals = li == 0 ? w.first : w.totals;
            convoy_totals(P.n, P.axles[li].plural_runs, ld.point_loads[li].intensity, row, totals);
            e.point.push_back(extreme(totals));
            if (li == 0)
                first_extreme = e.point.back();
        }
        if (!P.stretches.empty()) {
            stretch_values(P, row, w);
            for (std::size_t li = 0; li < P.stretches.size(); ++li)
                e.rect.push_back(stretch_sweep(P, li, w, w.totals));
        }
        e.combined.push_back(combined_fast(P, w, row, first_extreme));
    }
    return e;
}

// The same sweeps one kind at a time, for rows that may draw the warning of an
// axle beyond the row: the warnings then come out in the reference order.
void point_phase(const Plan& P, std::size_t s, RowWork& w, SpanExtremes& e) {
    const Loading& ld = P.ld;
    for (std::size_t c = 0; c < ld.span_node_positions[s].size(); ++c)
        for (std::size_t li = 0; li < ld.point_loads.size(); ++li)
            e.point.push_back(point_sweep(P.n, P.axles[li], ld.point_loads[li].intensity, ld.curves[s][c], s, c,
                                          w.totals));
}

void stretch_phase(const Plan& P, std::size_t s, RowWork& w, SpanExtremes& e) {
    const Loading& ld = P.ld;
    for (std::size_t c = 0; c < ld.span_node_positions[s].size(); ++c) {
        stretch_values(P, ld.curves[s][c], w);
        for (std::size_t li = 0; li < ld.distrib_loads.size(); ++li)
            e.rect.push_back(stretch_sweep(P, li, w, w.totals));
    }
}

void combined_phase(const Plan& P, std::size_t s, RowWork& w, SpanExtremes& e) {
    const Loading& ld = P.ld;
    for (std::size_t c = 0; c < ld.span_node_positions[s].size(); ++c) {
        stretch_values(P, ld.curves[s][c], w);
        e.combined.push_back(combined_sweep(P, w, ld.curves[s][c], s, c, w.totals));
    }
}

// Extreme over the sections of one span of the summed single-load extremes,
// with each load's own extreme at the winning section.
struct SweepSpan {
    double value = 0.0;
    std::size_t section = 0;
    std::vector<Position1D> at_section;
};

// Extreme over the sections of one span of the combined extremes.
struct CombinedSpan {
    double value = 0.0;
    std::size_t section = 0;
    std::size_t reference = 0;
};

// per = [section * loads + load]; each section's total sums its loads' extremes in list order.
SweepSpan reduce_sweep(const std::vector<Position1D>& per, std::size_t loads, std::size_t sections) {
    std::vector<double> totals(sections);
    for (std::size_t c = 0; c < sections; ++c) {
        double total = 0.0;
        for (std::size_t li = 0; li < loads; ++li)
            total += per[c * loads + li].value;
        totals[c] = total;
    }
    SweepSpan out;
    out.value = Max_abs_value(totals);
    out.section = Indice_of(totals, out.value);
    out.at_section.assign(per.begin() + static_cast<std::ptrdiff_t>(out.section * loads),
                          per.begin() + static_cast<std::ptrdiff_t>((out.section + 1) * loads));
    return out;
}

CombinedSpan reduce_combined(const std::vector<Position1D>& per) {
    std::vector<double> values(per.size());
    for (std::size_t c = 0; c < per.size(); ++c)
        values[c] = per[c].value;
    CombinedSpan out;
    out.value = Max_abs_value(values);
    out.section = Indice_of(values, out.value);
    out.reference = per[out.section].max_position;
    return out;
}

template <class SpanResult>
std::size_t best_span(const std::vector<SpanResult>& spans, double& value) {
    std::vector<double> m;
    for (const SpanResult& sp : spans)
        m.push_back(sp.value);
    value = Max_abs_value(m);
    return Indice_of(m, value);
}

load_delivery sweep_envelope(const Loading& ld, const std::vector<load>& loads,
                             const std::vector<SweepSpan>& spans, const std::vector<std::size_t>& span_ids) {
    load_delivery out;
    const std::size_t i = best_span(spans, out.maximum_value);
    out.span = span_ids[i];
    out.section = spans[i].section;
    out.load = sweep_detail(ld, loads, spans[i].at_section);
    return out;
}

// `detail(span, section, reference)` gives the shares at the extreme.
template <class Detailer>
load_delivery combined_envelope(const Loading& ld, const std::vector<CombinedSpan>& spans,
                                const std::vector<std::size_t>& span_ids, Detailer detail) {
    load_delivery out;
    const std::size_t i = best_span(spans, out.maximum_value);
    const CombinedSpan& sp = spans[i];
    out.span = span_ids[i];
    out.section = sp.section;
    out.position = ld.position[sp.reference];
    out.load = detail(out.span, sp.section, sp.reference);
    return out;
}

load_delivery combined_envelope(const Plan& P, const std::vector<CombinedSpan>& spans,
                                const std::vector<std::size_t>& span_ids) {
    return combined_envelope(P.ld, spans, span_ids, [&P](std::size_t s, std::size_t c, std::size_t r) {
        return combined_detail(P, P.ld.curves[s][c], s, c, r);
    });
}

// The three envelopes over the listed spans, each from its spans' section extremes.
struct Envelopes {
    load_delivery point;
    load_delivery rect;
    load_delivery combined;
};

template <class Detailer>
Envelopes envelopes_of(const Loading& ld, const std::vector<std::size_t>& span_ids,
                       const std::vector<SpanExtremes>& ext, Detailer detail) {
    std::vector<SweepSpan> pts, rects;
    std::vector<CombinedSpan> combs;
    for (std::size_t i = 0; i < span_ids.size(); ++i) {
        const std::size_t sections = ld.span_node_positions[span_ids[i]].size();
        pts.push_back(reduce_sweep(ext[i].point, ld.point_loads.size(), sections));
        rects.push_back(reduce_sweep(ext[i].rect, ld.distrib_loads.size(), sections));
        combs.push_back(reduce_combined(ext[i].combined));
    }
    return {sweep_envelope(ld, ld.point_loads, pts, span_ids), sweep_envelope(ld, ld.distrib_loads, rects, span_ids),
            combined_envelope(ld, combs, span_ids, detail)};
}

Envelopes envelopes_of(const Plan& P, const std::vector<std::size_t>& span_ids,
                       const std::vector<SpanExtremes>& ext) {
    return envelopes_of(P.ld, span_ids, ext, [&P](std::size_t s, std::size_t c, std::size_t r) {
        return combined_detail(P, P.ld.curves[s][c], s, c, r);
    });
}

// The three envelopes over the listed spans, sweeping them one kind at a time
// (rows that may warn): each kind's envelope is formed before the next kind runs,
// as the reference does, so a failure stops the warnings where it stops them.
// `after_points` runs once the point envelope stands.
template <class AfterPoints>
Envelopes envelopes_by_kind(const Plan& P, const std::vector<std::size_t>& span_ids, AfterPoints after_points) {
    const Loading& ld = P.ld;
    RowWork w;
    Envelopes out;
    std::vector<SweepSpan> pts, rects;
    std::vector<CombinedSpan> combs;
    for (std::size_t s : span_ids) {
        SpanExtremes e;
        point_phase(P, s, w, e);
        pts.push_back(reduce_sweep(e.point, ld.point_loads.size(), ld.span_node_positions[s].size()));
    }
    out.point = sweep_envelope(ld, ld.point_loads, pts, span_ids);
    after_points(out.point);
    for (std::size_t s : span_ids) {
        SpanExtremes e;
        stretch_phase(P, s, w, e);
        rects.push_back(reduce_sweep(e.rect, ld.distrib_loads.size(), ld.span_node_positions[s].size()));
    }
    out.rect = sweep_envelope(ld, ld.distrib_loads, rects, span_ids);
    for (std::size_t s : span_ids) {
        SpanExtremes e;
        combined_phase(P, s, w, e);
        combs.push_back(reduce_combined(e.combined));
    }
    out.combined = combined_envelope(P, combs, span_ids);
    return out;
}

// --- checks ----------------------------------------------------------------------

// Every check an envelope computation over the listed spans makes before it
// sweeps, in one place: a row for every listed section and long enough load lists
// (before the plan reads the lengths), then rows long enough for the distributed
// stretches the plan places. `rows_may_warn` tells which way to sweep.
const Loading& rows_and_loads_checked(const Loading& ld, const std::vector<std::size_t>& span_ids,
                                      const char* who) {
    for (std::size_t s : span_ids)
        check_span_rows(ld, s, who);
    check_load_lists(ld, who);
    return ld;
}

struct CheckedPlan : Plan {
    bool rows_may_warn = false;

    CheckedPlan(const Loading& l, const std::vector<std::size_t>& span_ids, const char* who)
        : Plan(rows_and_loads_checked(l, span_ids, who)) {
        for (std::size_t s : span_ids)
            for (std::size_t c = 0; c < l.span_node_positions[s].size(); ++c) {
                check_stretch_row(l.curves[s][c], reach, s, c, who);
                rows_may_warn = rows_may_warn || may_warn(l.curves[s][c]);
            }
    }
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool same_loads(const std::vector<load>& a, const std::vector<load>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || !same_bits(a[i].intensity, b[i].intensity) ||
            !same_bits(a[i].length, b[i].length))
            return false;
    return true;
}

}  // namespace

// --- Loading -------------------------------------------------------------------

Loading::Loading(std::vector<std::vector<std::vector<double>>> curves_, std::vector<double> position_,
                 std::vector<std::vector<double>> span_node_positions_, const std::vector<double>& spans_,
                 const std::vector<load>& point_loads_, const std::vector<load>& distrib_loads_)
    : span_node_positions(std::move(span_node_positions_)),
      curves(std::move(curves_)),
      position(std::move(position_)) {
    check_loading_inputs("Loading::Loading", curves, position, span_node_positions, spans_, point_loads_, distrib_loads_);
    spans = spans_;
    point_loads = point_loads_;
    distrib_loads = distrib_loads_;

    // The curve family has rows for the spans of non-zero length only.
    std::vector<std::size_t> zero;
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i] == 0.0)
            zero.push_back(i);
    std::vector<double> kept = spans;
    Remove_indices(kept, zero);
    const std::size_t nz = kept.size();

    const char* who = "Loading";
    if (curves.size() < nz)
        throw std::invalid_argument(who_str(who) + "curves ne compte que " + std::to_string(curves.size()) +
                                    " travée(s) pour " + std::to_string(nz) +
                                    " travée(s) de longueur non nulle.");
    if (span_node_positions.size() < nz)
        throw std::invalid_argument(who_str(who) + "span_node_positions ne compte que " +
                                    std::to_string(span_node_positions.size()) + " travée(s) pour " +
                                    std::to_string(nz) + " travée(s) de longueur non nulle.");
    std::vector<std::size_t> ids(nz);
    for (std::size_t s = 0; s < nz; ++s)
        ids[s] = s;
    const CheckedPlan P(*this, ids, who);

    Envelopes env;
    if (P.rows_may_warn) {
        env = envelopes_by_kind(P, ids, [](const load_delivery&) {});
    } else {
        RowWork w;
        std::vector<SpanExtremes> ext;
        for (std::size_t s = 0; s < nz; ++s)
            ext.push_back(sweep_span(P, s, w));
        env = envelopes_of(P, ids, ext);
        // Kept for the critical sections of these loads, with each span's combined
        // shares: a critical section then needs no plan of its own.
        for (std::size_t s = 0; s < nz; ++s) {
            const CombinedSpan cs = reduce_combined(ext[s].combined);
            Detail shares = combined_detail(P, curves[s][cs.section], s, cs.section, cs.reference);
            swept_.push_back({std::move(ext[s].point), std::move(ext[s].rect), std::move(ext[s].combined),
                              std::move(shares)});
        }
        swept_point_loads_ = point_loads;
        swept_distrib_loads_ = distrib_loads;
    }
    point_load = std::move(env.point);
    rectangular_load = std::move(env.rect);
    combined_load = std::move(env.combined);
}

std::size_t Loading::nearestIndex(double x) const { return scan_nearest_index(position, x); }

double Loading::onePointLoad(double intensity, std::size_t span, std::size_t section, std::size_t alpha) const {
    require_finite("Loading::onePointLoad", "intensity", intensity);
    const Row& row = row_at(*this, span, section, "onePointLoad");
    return axle_value(intensity, row, alpha, span, section, true);
}

double Loading::oneRectangularLoad(double intensity, std::size_t span, std::size_t section, std::size_t begin,
                                   std::size_t end) const {
    require_finite("Loading::oneRectangularLoad", "intensity", intensity);
    const char* who = "oneRectangularLoad";
    const Row& row = row_at(*this, span, section, who);
    if (begin > end)
        throw std::out_of_range(who_str(who) + "begin (" + std::to_string(begin) + ") dépasse end (" +
                                std::to_string(end) + ").");
    if (end >= position.size())
        throw std::out_of_range(who_str(who) + "end (" + std::to_string(end) +
                                ") hors de la grille (position compte " + std::to_string(position.size()) +
                                " point(s)).");
    if (end >= row.size())
        throw std::out_of_range(who_str(who) + "end (" + std::to_string(end) + ") hors de la ligne curves[" +
                                std::to_string(span) + "][" + std::to_string(section) + "] (" +
                                std::to_string(row.size()) + " valeur(s)).");
    CompensatedSum sum;
    for (std::size_t g = begin; g < end; ++g)
        sum.add(((row[g + 1] + row[g]) * (position[g + 1] - position[g])) * 0.5);
    return sum.result() * intensity;
}

Position1D Loading::pluralPointLoad(const std::vector<double>& intensity, const std::vector<double>& length,
                                    std::size_t span, std::size_t section) const {
    check_load_numbers("Loading::pluralPointLoad", intensity, length);
    const char* who = "pluralPointLoad";
    const Row& row = row_at(*this, span, section, who);
    check_lengths(intensity, length, false, who, "");
    const GridSnap snap(position);
    const AxleSnaps a = snap_axles(snap, position, intensity, length);
    std::vector<double> totals;
    if (row.size() < position.size())
        return point_sweep(position.size(), a, intensity, row, span, section, totals);
    convoy_totals(position.size(), a.plural_runs, intensity, row, totals);
    return extreme(totals);
}

Position1D Loading::pluralRectangularLoad(const std::vector<double>& intensity,
                                          const std::vector<double>& length, std::size_t span,
                                          std::size_t section) const {
    check_load_numbers("Loading::pluralRectangularLoad", intensity, length);
    const char* who = "pluralRectangularLoad";
    const Row& row = row_at(*this, span, section, who);
    check_lengths(intensity, length, true, who, "");
    const std::size_t n = position.size();
    const GridSnap snap(position);
    const StretchSnaps st = snap_stretches(snap, position, intensity, length);
    const std::size_t reach = stretch_reach({st});
    check_stretch_row(row, reach, span, section, who);
    std::vector<double> T;
    row_terms(position, row, reach, T);
    std::vector<double> totals(n);
    for (std::size_t r = 0; r < n; ++r) {
        double total = 0.0;
        for (std::size_t k = 0; k < st.stretches; ++k) {
            const std::size_t e = r * st.stretches + k;
            if (st.i1[e] > st.i0[e])
                total += compensated(T.data(), st.i0[e], st.i1[e]) * intensity[k];
        }
        totals[r] = total;
    }
    return extreme(totals);
}

CombineLoadPosition Loading::combinedLoadAt(std::size_t span, std::size_t section) const {
    const char* who = "combinedLoadAt";
    const Row& row = row_at(*this, span, section, who);
    check_load_lists(*this, who);
    const Plan P(*this);
    check_stretch_row(row, P.reach, span, section, who);
    RowWork w;
    stretch_values(P, row, w);
    const Position1D m = combined_sweep(P, w, row, span, section, w.totals);
    return CombineLoadPosition{m.max_position, position[m.max_position], m.value,
                               combined_detail(P, row, span, section, m.max_position)};
}

Loading::CriticalSectionResult Loading::computeCriticalSection(std::size_t span) const {
    const char* who = "computeCriticalSection";
    if (span >= span_node_positions.size() || span >= curves.size())
        throw std::out_of_range(who_str(who) + "travée " + std::to_string(span) +
                                " hors limites (span_node_positions compte " +
                                std::to_string(span_node_positions.size()) + " travée(s), curves " +
                                std::to_string(curves.size()) + ").");
    const std::vector<std::size_t> ids{span};
    if (span < swept_.size() && same_loads(point_loads, swept_point_loads_) &&
        same_loads(distrib_loads, swept_distrib_loads_)) {
        // The construction swept these very rows with these very loads.
        const Swept& k = swept_[span];
        Envelopes env = envelopes_of(*this, ids, {SpanExtremes{k.point, k.rect, k.combined}},
                                     [&k](std::size_t, std::size_t, std::size_t) { return k.combined_shares; });
        return {std::move(env.point), std::move(env.rect), std::move(env.combined)};
    }

    const CheckedPlan P(*this, ids, who);
    Envelopes env;
    if (P.rows_may_warn) {
        // Each point load is swept once more at the winning section, as the
        // reference does to rebuild its details: a short row's warnings show again.
        env = envelopes_by_kind(P, ids, [&](const load_delivery& pt) {
            std::vector<double> totals;
            for (std::size_t li = 0; li < point_loads.size(); ++li)
                point_sweep(P.n, P.axles[li], point_loads[li].intensity, curves[span][pt.section], span,
                            pt.section, totals);
        });
    } else {
        RowWork w;
        env = envelopes_of(P, ids, {sweep_span(P, span, w)});
    }
    return {std::move(env.point), std::move(env.rect), std::move(env.combined)};
}
