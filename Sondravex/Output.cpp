#include "Sondravex/Output.h"

#include <cmath>
#include <future>
#include <memory>
#include <stdexcept>
#include <utility>

#include "Sondravex/InputChecks.h"
#include "Sondravex/Loading.h"

// Waves. Every task is started with std::launch::async before the first join,
// and joined in launch order with get(). When a join throws, the futures not
// yet joined are destroyed while the exception leaves: a future of std::async
// waits for its task in its destructor, so the rest of the wave has finished
// (and its results are dropped) before the first failure reaches the caller.
// Tasks wait on tasks of their own (the per-span tasks of the beam, the second
// shear family below), which is why they get a thread each and not a pool.

namespace {

using VVV = Hyperstatique::VVV;

// The extremes keep, of the entries of largest magnitude, the last one in visiting
// order, and never a NaN: entry by entry, an entry wins when its magnitude is at
// least the best so far. That entry is the last one whose magnitude equals the
// largest magnitude of all, so each row's largest magnitude is found first, in
// independent lanes without branches, and only the last row holding the overall
// largest is searched again, from its end.
class LastLargest {
public:
    std::size_t i = 0, j = 0, k = 0;
    double value = 0.0;

    void visit(const std::vector<double>& row, std::size_t i_, std::size_t j_) {
        const double m = magnitude(row);
        if (m >= 0.0 && m >= best_) {
            best_ = m;
            row_ = &row;
            i = i_;
            j = j_;
        }
    }

    // Whether any entry was a number; then i, j, k and value name the winner.
    bool found() {
        if (row_ == nullptr)
            return false;
        k = row_->size();
        while (std::fabs((*row_)[--k]) != best_) {
        }
        value = (*row_)[k];
        return true;
    }

private:
    // Largest magnitude of a row, NaN left out (a comparison with it is false);
    // -1.0 for a row without a number.
    static double magnitude(const std::vector<double>& row) {
        const double* v = row.data();
        const std::size_t n = row.size();
        double m0 = -1.0, m1 = -1.0, m2 = -1.0, m3 = -1.0;
        std::size_t g = 0;
        for (; g + 4 <= n; g += 4) {
            const double a0 = std::fabs(v[g]), a1 = std::fabs(v[g + 1]);
            const double a2 = std::fabs(v[g + 2]), a3 = std::fabs(v[g + 3]);
            m0 = a0 > m0 ? a0 : m0;
            m1 = a1 > m1 ? a1 : m1;
            m2 = a2 > m2 ? a2 : m2;
            m3 = a3 > m3 ? a3 : m3;
        }
        for (; g < n; ++g) {
            const double a = std::fabs(v[g]);
            m0 = a > m0 ? a : m0;
        }
        m0 = m1 > m0 ? m1 : m0;
        m2 = m3 > m2 ? m3 : m2;
        return m2 > m0 ? m2 : m0;
    }

    double best_ = -1.0;
    const std::vector<double>* row_ = nullptr;
};

// One family's Loadings, kept from the general wave for the critical one: one
// Loading, or for the shear force one per ordinate at the section (left first).
struct FamilyRun {
    std::vector<std::unique_ptr<Loading>> loadings;
    Output::LoadEnvelope envelope;
};

std::unique_ptr<Loading> makeLoading(const Output& out, VVV curves) {
    return std::make_unique<Loading>(std::move(curves), out.X, out.span_node_positions, *out.L_spans,
                                     out.point_loads, out.distrib_loads);
}

Output::LoadEnvelope generalOf(const Loading& l) {
    return {l.point_load, l.rectangular_load, l.combined_load};
}

Output::LoadEnvelope criticalOf(const Loading& l, std::size_t span) {
    Loading::CriticalSectionResult r = l.computeCriticalSection(span);
    return {std::move(r.point), std::move(r.rect), std::move(r.combined)};
}

// Of the two shear ordinates at the section, the record of larger magnitude;
// the left one on ties.
load_delivery& larger(load_delivery& left, load_delivery& right) {
    return std::fabs(right.maximum_value) > std::fabs(left.maximum_value) ? right : left;
}

Output::LoadEnvelope larger(Output::LoadEnvelope left, Output::LoadEnvelope right) {
    return {std::move(larger(left.point_load, right.point_load)),
            std::move(larger(left.rectangular_load, right.rectangular_load)),
            std::move(larger(left.combined_load, right.combined_load))};
}

// The envelope of a run: of its one Loading, or the larger of its two, the
// second evaluated in a task of its own so that the shear family costs the
// wave no more wall time than any other.
template <class F>
Output::LoadEnvelope envelopeOf(const FamilyRun& run, F&& of) {
    if (run.loadings.size() == 1)
        return of(*run.loadings[0]);
    auto second = std::async(std::launch::async, [&run, &of] { return of(*run.loadings[1]); });
    Output::LoadEnvelope first = of(*run.loadings[0]);
    return larger(std::move(first), second.get());
}

FamilyRun runOn(const Output& out, const VVV& family) {
    FamilyRun run;
    run.loadings.push_back(makeLoading(out, family));
    run.envelope = generalOf(*run.loadings[0]);
    return run;
}

// Besides its beam, an Output keeps four families and the shear abscissae, and
// its envelope waves copy up to five more into their Loadings (two for the shear
// force). Weighed before the beam is built, so that a grid too fine for the
// machine is refused before anything large is allocated.
constexpr double kFamiliesHeld = 10.0;

std::vector<double>& withRoomForResults(std::vector<double>& E, const std::vector<double>& L, double steps) {
    require_memory("Output::Output", beam_bytes(L, steps) + kFamiliesHeld * family_bytes(L, steps),
                   "la poutre, ses familles de lignes d'influence et les copies des calculs d'enveloppes");
    return E;
}

FamilyRun runOnShear(const Output& out) {
    auto right = std::async(std::launch::async,
                            [&out] { return makeLoading(out, shearRowsOnGrid(out.SF, true)); });
    FamilyRun run;
    run.loadings.push_back(makeLoading(out, shearRowsOnGrid(out.SF, false)));
    run.loadings.push_back(right.get());
    run.envelope = larger(generalOf(*run.loadings[0]), generalOf(*run.loadings[1]));
    return run;
}

}  // namespace

Output::Output(std::vector<double>& E, std::vector<double>& I, std::vector<double>& L, const double& steps,
               std::filesystem::path root)
    : Hyperstatique(withRoomForResults(E, L, steps), I, L, steps), paths(std::move(root)) {}

void Output::compute(bool force) {
    if (is_computed && !force)
        return;

    auto bm = std::async(std::launch::async, [this] { return BendingMoments(); });
    auto sf = std::async(std::launch::async, [this] { return ShearForce(false); });
    auto def = std::async(std::launch::async, [this] { return Deflection(); });
    auto rot = std::async(std::launch::async, [this] { return Rotation(); });
    BM = bm.get();
    SF = sf.get();
    Def = def.get();
    Rot = rot.get();

    X = PointsXCoordinates(span_node_positions);
    shear_force_all_abscissa = ShearForce(true);
    node_lengths.clear();
    node_lengths.reserve(L_spans->size() + 1);
    double s = 0.0;
    for (double length : *L_spans) {
        node_lengths.push_back(s);
        s += length;
    }
    node_lengths.push_back(s);

    auto bm_max = std::async(std::launch::async, [this] { return maxAbsPosition3D(BM); });
    auto sf_max = std::async(std::launch::async, [this] { return maxAbsPosition3D(SF); });
    auto def_max = std::async(std::launch::async, [this] { return maxAbsPosition3D(Def); });
    auto rot_max = std::async(std::launch::async, [this] { return maxAbsPosition3D(Rot); });
    bending_moment_max_positions = bm_max.get();
    shear_force_max_positions = sf_max.get();
    deflection_max_positions = def_max.get();
    rotation_max_positions = rot_max.get();

    Position2D r;
    LastLargest last;
    for (std::size_t support = 0; support < support_moment.size(); ++support)
        last.visit(support_moment[support], support, 0);
    if (last.found())
        r = {last.i, last.k, last.value};
    support_moment_max_positions = r;

    is_computed = true;
}

void Output::setLoads(const std::vector<load>& point_loads_, const std::vector<load>& distrib_loads_) {
    if (&point_loads_ != &point_loads)
        point_loads = point_loads_;
    if (&distrib_loads_ != &distrib_loads)
        distrib_loads = distrib_loads_;
    is_loads_set = true;
}

void Output::computeLoadEnvelopes(bool force) {
    if (!is_loads_set)
        throw std::runtime_error(
            "Output::computeLoadEnvelopes: aucune charge fournie — appelez setLoads(point_loads, "
            "distrib_loads) avant (une des deux listes peut être vide, mais setLoads() doit être appelée). "
            "Exemple (Python) : out.set_loads(point_loads=[...], distrib_loads=[...]) puis "
            "out.compute_load_envelopes().");
    if (is_load_envelopes_computed && !force)
        return;
    compute(false);

    // The critical wave asks the general wave's Loadings for one span each
    // instead of building them again: the same inputs give the same envelopes.
    auto bm = std::async(std::launch::async, [this] { return runOn(*this, BM); });
    auto sf = std::async(std::launch::async, [this] { return runOnShear(*this); });
    auto def = std::async(std::launch::async, [this] { return runOn(*this, Def); });
    auto rot = std::async(std::launch::async, [this] { return runOn(*this, Rot); });
    FamilyRun bm_run = bm.get();
    bending_moment_general_envelope = std::move(bm_run.envelope);
    FamilyRun sf_run = sf.get();
    shear_force_general_envelope = std::move(sf_run.envelope);
    FamilyRun def_run = def.get();
    deflection_general_envelope = std::move(def_run.envelope);
    FamilyRun rot_run = rot.get();
    rotation_general_envelope = std::move(rot_run.envelope);

    auto critical = [](const FamilyRun& run, std::size_t span) {
        return envelopeOf(run, [span](const Loading& l) { return criticalOf(l, span); });
    };
    auto bm_c = std::async(std::launch::async,
                           [&] { return critical(bm_run, bending_moment_max_positions.i); });
    auto sf_c = std::async(std::launch::async,
                           [&] { return critical(sf_run, shear_force_max_positions.i); });
    auto def_c = std::async(std::launch::async,
                            [&] { return critical(def_run, deflection_max_positions.i); });
    auto rot_c = std::async(std::launch::async,
                            [&] { return critical(rot_run, rotation_max_positions.i); });
    bending_moment_critical_envelope = bm_c.get();
    shear_force_critical_envelope = sf_c.get();
    deflection_critical_envelope = def_c.get();
    rotation_critical_envelope = rot_c.get();

    is_load_envelopes_computed = true;
}

Position3D maxAbsPosition3D(const Hyperstatique::VVV& family) {
    LastLargest last;
    for (std::size_t i = 0; i < family.size(); ++i)
        for (std::size_t j = 0; j < family[i].size(); ++j)
            last.visit(family[i][j], i, j);
    Position3D r;
    if (last.found())
        r = {last.i, last.j, last.k, last.value};
    return r;
}

Hyperstatique::VVV shearRowsOnGrid(const Hyperstatique::VVV& rows, bool right_of_section) {
    VVV aligned(rows.size());
    std::size_t first_node = 0;  // grid point of the span's first node
    for (std::size_t i = 0; i < rows.size(); ++i) {
        aligned[i].reserve(rows[i].size());
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const std::vector<double>& row = rows[i][j];
            const std::size_t own = first_node + j;  // entries own and own + 1 stand at the section
            if (row.size() < own + 2)
                throw std::invalid_argument("shearRowsOnGrid: la ligne [" + std::to_string(i) + "][" +
                                            std::to_string(j) + "] compte " + std::to_string(row.size()) +
                                            " entrée(s), trop peu pour sa section au point " +
                                            std::to_string(own) + " de la grille.");
            std::vector<double> out(row.size() - 1);
            for (std::size_t g = 0; g < own; ++g)
                out[g] = row[g];
            out[own] = row[right_of_section ? own + 1 : own];
            for (std::size_t g = own + 1; g < out.size(); ++g)
                out[g] = row[g + 1];
            aligned[i].push_back(std::move(out));
        }
        first_node += rows[i].size();
    }
    return aligned;
}
