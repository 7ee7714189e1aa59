/*
 * Tests Output, which takes a continuous beam given as elastic moduli, inertias, span lengths and
 * a step. Through Hyperstatique it builds the bending moment, shear, deflection and rotation
 * families and records where each family peaks. Once setLoads has been called, it builds general
 * and critical load envelopes through Loading. The tests fix the call order: setLoads before
 * computeLoadEnvelopes, which runs compute() itself when needed, and force flags to redo work that
 * is already done. They also cover how zero-length spans are dropped, how maxAbsPosition3D breaks
 * ties, and how shearRowsOnGrid lines up shear rows, which carry one more entry than the grid,
 * with X.
 */
#include "Sondravex/Output.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Sondravex/Hyperstatique.h"
#include "Sondravex/Loading.h"

namespace {

using expect::kNaN;
using expect::message_of;

using Vec = std::vector<double>;
using VV = Hyperstatique::VV;
using VVV = Hyperstatique::VVV;
using Detail = std::map<std::string, std::map<std::string, double>>;

// Exact text thrown when computeLoadEnvelopes runs before setLoads; it is compared in full, so any
// edit to the message must be copied here.
const std::string kNoLoads =
    "Output::computeLoadEnvelopes: aucune charge fournie — appelez setLoads(point_loads, distrib_loads) avant "
    "(une des deux listes peut être vide, mais setLoads() doit être appelée). Exemple (Python) : "
    "out.set_loads(point_loads=[...], distrib_loads=[...]) puis out.compute_load_envelopes().";
// Prefix of the error thrown when a searched value is missing; the beams without grid points reach
// it.
const std::string kIndiceOf = "Indice_of: la valeur recherchée n'existe pas";

// The Output refers to its lists, so the fixture owns them for its whole life.
struct Beam {
    // Declared before out so they are built first. Output receives these lists and, as the
    // zero-length test shows, rewrites them during compute.
    Vec E, I, L;
    double steps;
    Output out;
    // root is the output folder; the paths Output derives lie below it.
    Beam(Vec E_, Vec I_, Vec L_, double steps_, std::filesystem::path root = "out")
        : E(std::move(E_)), I(std::move(I_)), L(std::move(L_)), steps(steps_), out(E, I, L, steps, root) {}
    // Copying is removed because a copy's Output would still refer to the source's lists.
    Beam(const Beam&) = delete;
    Beam& operator=(const Beam&) = delete;
};

Vec same(std::size_t n, double v) { return Vec(n, v); }

// Equality that also demands the same sign, so 0.0 and -0.0 differ, and that treats two NaNs as
// equal.
bool same_bits(double a, double b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

// The size ASSERTs stop the helper at the first mismatch, so the inner loops never index past the
// shorter side.
void expect_family_bits(const VVV& a, const VVV& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size()) << what << " span " << i;
        for (std::size_t j = 0; j < a[i].size(); ++j) {
            SCOPED_TRACE(std::string(what) + " [" + std::to_string(i) + "][" + std::to_string(j) + "]");
            expect::bits(a[i][j], b[i][j]);
        }
    }
}

// Compares every field, including the nested per-load detail maps; std::map keeps both in key
// order, so they are walked in step.
void expect_same_delivery(const load_delivery& a, const load_delivery& b, const std::string& where) {
    EXPECT_EQ(a.span, b.span) << where;
    EXPECT_EQ(a.section, b.section) << where;
    EXPECT_TRUE(same_bits(a.maximum_value, b.maximum_value)) << where << ": " << a.maximum_value << " vs "
                                                             << b.maximum_value;
    EXPECT_TRUE(same_bits(a.position, b.position)) << where;
    ASSERT_EQ(a.load.size(), b.load.size()) << where;
    for (auto ia = a.load.begin(), ib = b.load.begin(); ia != a.load.end(); ++ia, ++ib) {
        ASSERT_EQ(ia->first, ib->first) << where;
        ASSERT_EQ(ia->second.size(), ib->second.size()) << where << " " << ia->first;
        for (auto ka = ia->second.begin(), kb = ib->second.begin(); ka != ia->second.end(); ++ka, ++kb) {
            EXPECT_EQ(ka->first, kb->first) << where;
            EXPECT_TRUE(same_bits(ka->second, kb->second)) << where << " " << ia->first << "/" << ka->first;
        }
    }
}

void expect_same_envelope(const Output::LoadEnvelope& a, const Output::LoadEnvelope& b, const std::string& where) {
    expect_same_delivery(a.point_load, b.point_load, where + " point");
    expect_same_delivery(a.rectangular_load, b.rectangular_load, where + " distributed");
    expect_same_delivery(a.combined_load, b.combined_load, where + " combined");
}

// A default LoadEnvelope is the state before any envelope has been computed.
void expect_default(const Output::LoadEnvelope& e, const std::string& where) {
    expect_same_envelope(e, Output::LoadEnvelope{}, where);
}

// Position3D defaults: all indices zero and the value +0.0, sign included.
void expect_zero(const Position3D& p, const char* what) {
    EXPECT_EQ(p.i, 0u) << what;
    EXPECT_EQ(p.j, 0u) << what;
    EXPECT_EQ(p.k, 0u) << what;
    EXPECT_TRUE(same_bits(p.val, 0.0)) << what;
}

// The four general envelopes come first, then the four critical ones, in the order BM, SF, Def,
// Rot that the extremes list below follows.
std::vector<const Output::LoadEnvelope*> all_envelopes(const Output& o) {
    return {&o.bending_moment_general_envelope,  &o.shear_force_general_envelope,
            &o.deflection_general_envelope,      &o.rotation_general_envelope,
            &o.bending_moment_critical_envelope, &o.shear_force_critical_envelope,
            &o.deflection_critical_envelope,     &o.rotation_critical_envelope};
}

void expect_all_default(const Output& o) {
    const std::vector<const Output::LoadEnvelope*> env = all_envelopes(o);
    for (std::size_t e = 0; e < env.size(); ++e)
        expect_default(*env[e], "envelope " + std::to_string(e));
}

// The loads of the Python set_loads example: one axle, a six-axle convoy, a
// uniform load and a three-stretch load.
std::vector<load> example_point_loads() {
    // A point load is its intensities, its axle positions and a name; the convoy has six of each.
    return {{{50.0}, {0.0}, "Essieu"},
            {{6.0, 12.0, 12.0, 6.0, 12.0, 12.0}, {2.25, 4.5, 1.5, 5.0, 4.5, 1.5}, "Convoi BC"}};
}
// For distributed loads the positions bound the stretches, so there is one more position than
// there are intensities.
std::vector<load> example_distrib_loads() {
    return {{{12.0}, {0.0, 4.0}, "UDL"}, {{45.0, 10.0, 25.0}, {0.0, 3.0, 5.0, 2.0}, "UDL2"}};
}

// A Loading on one family of a computed Output, as a caller would build it by hand.
Loading loading_on(const Output& o, VVV family) {
    // Builds a Loading from the same abscissae, sections, span lengths and loads that Output uses,
    // so Output can be checked against Loading directly; it is only meaningful after compute.
    return Loading(std::move(family), o.X, o.span_node_positions, *o.L_spans, o.point_loads, o.distrib_loads);
}

// The constructor only records the inputs and derives the paths and the span count; every family
// and extreme starts empty or zero.
TEST(Output, a_fresh_output_holds_nothing_computed) {
    Beam b(same(3, 210e9), same(3, 1e-6), {20.0, 25.0, 20.0}, 1.0);
    const Output& o = b.out;
    EXPECT_FALSE(o.is_computed);
    EXPECT_FALSE(o.is_load_envelopes_computed);
    EXPECT_FALSE(o.is_loads_set);
    for (const VVV* f : {&o.BM, &o.SF, &o.Def, &o.Rot, &o.shear_force_all_abscissa})
        EXPECT_TRUE(f->empty());
    EXPECT_TRUE(o.X.empty());
    EXPECT_TRUE(o.node_lengths.empty());
    expect_zero(o.bending_moment_max_positions, "BM max");
    expect_zero(o.deflection_max_positions, "Def max");
    expect_zero(o.rotation_max_positions, "Rot max");
    expect_zero(o.shear_force_max_positions, "SF max");
    EXPECT_EQ(o.support_moment_max_positions.i, 0u);
    EXPECT_EQ(o.support_moment_max_positions.j, 0u);
    EXPECT_TRUE(same_bits(o.support_moment_max_positions.val, 0.0));
    expect_all_default(o);
    EXPECT_TRUE(o.point_loads.empty());
    EXPECT_TRUE(o.distrib_loads.empty());
    EXPECT_EQ(o.paths.input, std::filesystem::path("out") / "01_Input");
    EXPECT_EQ(o.number_of_spans, 3u);
}

// Output must match, bit for bit, a Hyperstatique built on the same inputs.
TEST(Output, compute_gives_the_beams_own_families_abscissae_and_supports) {
    Beam b(same(3, 210e9), same(3, 1e-6), {6.0, 8.0, 5.0}, 0.5);
    b.out.compute(false);
    const Output& o = b.out;
    ASSERT_TRUE(o.is_computed);

    // Local copies feed the reference solver and leave the fixture's lists untouched.
    Vec E = b.E, I = b.I, L = b.L;
    const Hyperstatique h(E, I, L, 0.5);
    expect_family_bits(o.BM, h.BendingMoments(), "BM");
    expect_family_bits(o.SF, h.ShearForce(false), "SF");
    expect_family_bits(o.Def, h.Deflection(), "Def");
    expect_family_bits(o.Rot, h.Rotation(), "Rot");
    expect_family_bits(o.shear_force_all_abscissa, h.ShearForce(true), "all_abscissa");
    expect::bits(o.X, h.PointsXCoordinates(h.span_node_positions));
    // Cumulative span ends: 0, 6, 6+8=14, 14+5=19.
    expect::bits(o.node_lengths, {0.0, 6.0, 14.0, 19.0});
    // Capacity equal to size shows the vector holds no spare reserve.
    EXPECT_EQ(o.node_lengths.capacity(), o.node_lengths.size());

    // X has one abscissa per grid point; each section of a span has one moment row covering the
    // whole grid.
    ASSERT_EQ(o.X.size(), o.total_nodes);
    for (std::size_t i = 0; i < o.BM.size(); ++i) {
        ASSERT_EQ(o.BM[i].size(), o.span_node_positions[i].size());
        for (std::size_t j = 0; j < o.BM[i].size(); ++j) {
            EXPECT_EQ(o.BM[i][j].size(), o.total_nodes);
            // Shear rows hold one extra entry, because a section has both a left and a right
            // ordinate.
            EXPECT_EQ(o.SF[i][j].size(), o.total_nodes + 1);
        }
    }
    // Each extreme is one of its family's entries, with its sign.
    const Position3D& m = o.bending_moment_max_positions;
    EXPECT_TRUE(same_bits(o.BM[m.i][m.j][m.k], m.val));
    const Position3D& s = o.shear_force_max_positions;
    EXPECT_TRUE(same_bits(o.SF[s.i][s.j][s.k], s.val));
    const Position2D& sm = o.support_moment_max_positions;
    EXPECT_TRUE(same_bits(o.support_moment[sm.i][sm.j], sm.val));
    EXPECT_LT(sm.val, 0.0);  // the moments over interior supports are hogging
}

// compute(false) returns at once when is_computed is set, so the cleared BM stays empty;
// compute(true) rebuilds every family and extreme.
TEST(Output, a_second_compute_is_a_no_op_unless_forced) {
    Beam b(same(2, 210e9), same(2, 1e-6), {10.0, 12.0}, 1.0);
    Output& o = b.out;
    o.compute(false);
    const VVV bm = o.BM;
    const Position3D rot = o.rotation_max_positions;

    o.BM.clear();
    o.rotation_max_positions = {};
    o.compute(false);
    EXPECT_TRUE(o.BM.empty());

    o.compute(true);
    EXPECT_TRUE(o.is_computed);
    expect_family_bits(o.BM, bm, "BM again");
    EXPECT_EQ(o.rotation_max_positions.k, rot.k);
    EXPECT_TRUE(same_bits(o.rotation_max_positions.val, rot.val));
}

TEST(Output, zero_length_spans_are_erased_after_fixing_their_neighbours) {
    Beam b({1.0, 2.0, 3.0, 4.0}, {5.0, 6.0, 7.0, 8.0}, {0.0, 4.0, 0.0, 6.0}, 1.0);
    b.out.compute(false);
    expect::bits(b.L, {4.0, 6.0});
    expect::bits(b.E, {2.0, 4.0});
    expect::bits(b.I, {6.0, 8.0});
    EXPECT_EQ(b.out.number_of_spans, 2u);
    expect::bits(b.out.node_lengths, {0.0, 4.0, 10.0});
    EXPECT_EQ(b.out.BM.size(), 2u);
    // The leading zero-length span fixes the left end: a hogging moment there.
    EXPECT_LT(*std::min_element(b.out.support_moment[0].begin(), b.out.support_moment[0].end()), 0.0);
}

struct ExtremeCase {
    const char* name;
    VVV family;
    Position3D expected;
};

// Entries are visited by span, section, then entry, and the best is replaced whenever a magnitude
// is at least as large, so ties go to the last one. Comparisons with NaN are false, so a NaN is
// never taken. In "opposite signs", |3| at [0][0][1] is tied by [1][0][1], which wins. When
// nothing can be compared, the result keeps indices zero and value 0.0.
TEST(Output, max_abs_position_keeps_the_last_of_equal_magnitudes_and_never_a_nan) {
    const ExtremeCase cases[] = {
        {"empty family", {}, {0, 0, 0, 0.0}},
        {"empty spans and rows", {{}, {{}, {}}}, {0, 0, 0, 0.0}},
        {"opposite signs, later wins", {{{1.0, -3.0}}, {{2.0, 3.0, -1.0}}}, {1, 0, 1, 3.0}},
        {"later of the same sign", {{{-2.0}, {-2.0, 0.5}}}, {0, 1, 0, -2.0}},
        {"all zeros: the very last entry", {{{0.0, 0.0}}, {{0.0}, {0.0, -0.0, 0.0}}}, {1, 1, 2, 0.0}},
        {"signed zero kept", {{{0.0, -0.0}}}, {0, 0, 1, -0.0}},
        {"nan never wins", {{{kNaN, -1.0, kNaN}}, {{0.5, kNaN}}}, {0, 0, 1, -1.0}},
        {"all nan", {{{kNaN, kNaN}}, {{kNaN}}}, {0, 0, 0, 0.0}},
        {"infinity wins", {{{1e308, -expect::kInf, 2.0}}}, {0, 0, 1, -expect::kInf}},
        {"empty rows skipped before a value", {{{}, {4.0}}, {{}}}, {0, 1, 0, 4.0}},
    };
    for (const ExtremeCase& c : cases) {
        const Position3D r = maxAbsPosition3D(c.family);
        EXPECT_EQ(r.i, c.expected.i) << c.name;
        EXPECT_EQ(r.j, c.expected.j) << c.name;
        EXPECT_EQ(r.k, c.expected.k) << c.name;
        EXPECT_TRUE(same_bits(r.val, c.expected.val)) << c.name << ": " << r.val;
    }
}

TEST(Output, max_abs_position_is_the_entry_by_entry_rule_on_families_full_of_ties) {
    // The rule read literally: visit every entry, take it when its magnitude is
    // at least the best so far. Families drawn from a few values, NaN and both
    // zeros among them, with rows of every length, so that ties abound.
    auto literal = [](const VVV& f) {
        Position3D r;
        // Starting at the lowest double rather than zero lets a zero entry be taken, which gives
        // the last zero on an all-zero family.
        double best = -1.7976931348623157e308;
        for (std::size_t i = 0; i < f.size(); ++i)
            for (std::size_t j = 0; j < f[i].size(); ++j)
                for (std::size_t k = 0; k < f[i][j].size(); ++k)
                    if (std::fabs(f[i][j][k]) >= best) {
                        best = std::fabs(f[i][j][k]);
                        r = {i, j, k, f[i][j][k]};
                    }
        return r;
    };
    // NaN appears twice, so a quarter of the draws are NaN.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, kNaN, kNaN};
    // The fixed seed makes the 300 families repeatable. Sizes of 0–2 spans, 0–3 rows and 0–10
    // entries make empty levels common.
    std::srand(7);
    for (int trial = 0; trial < 300; ++trial) {
        VVV f(static_cast<std::size_t>(std::rand() % 3));
        for (auto& span : f) {
            span.resize(static_cast<std::size_t>(std::rand() % 4));
            for (auto& row : span) {
                row.resize(static_cast<std::size_t>(std::rand() % 11));
                for (double& v : row)
                    v = values[std::rand() % 8];
            }
        }
        const Position3D want = literal(f), got = maxAbsPosition3D(f);
        EXPECT_EQ(got.i, want.i) << trial;
        EXPECT_EQ(got.j, want.j) << trial;
        EXPECT_EQ(got.k, want.k) << trial;
        EXPECT_TRUE(same_bits(got.val, want.val)) << trial;
    }
}

TEST(Output, support_moment_extreme_of_a_pinned_span_is_the_last_zero) {
    // One span with pinned ends carries no support moment: every entry is zero,
    // and of equal magnitudes the last support and the last grid point win.
    Beam one({210e9}, {1e-6}, {10.0}, 1.0);
    one.out.compute(false);
    // The index i is the support (0 or 1 for one span) and j is the grid point of the unit load;
    // the ties send both to their last value.
    EXPECT_EQ(one.out.support_moment_max_positions.i, 1u);
    EXPECT_EQ(one.out.support_moment_max_positions.j, one.out.total_nodes - 1);
    EXPECT_EQ(one.out.support_moment_max_positions.val, 0.0);

    // Three spans of 10, unit load at mid-span of span 0: -1.0 over support 1,
    // the largest magnitude of the table; by symmetry the load at mid-span of
    // span 2 (grid point 7) gives -1.0 over support 2, which, visited later, wins.
    Beam three(same(3, 1.0), same(3, 1.0), {10.0, 10.0, 10.0}, 5.0);
    three.out.compute(false);
    // With step 5 each span has points at 0, 5 and 10, which is 9 points in all, so grid point 1
    // is mid-span of span 0.
    EXPECT_EQ(three.out.support_moment[1][1], -1.0);
    EXPECT_EQ(three.out.support_moment_max_positions.i, 2u);
    EXPECT_EQ(three.out.support_moment_max_positions.j, 7u);
    EXPECT_EQ(three.out.support_moment_max_positions.val, -1.0);
}

// An empty L and a lone zero-length span both reduce to no spans. compute succeeds with empty
// families and node_lengths {0}, but envelopes then fail in the index search in both modes and
// leave every envelope at its default.
TEST(Output, an_empty_beam_computes_empty_and_fails_its_envelopes_on_the_search) {
    for (Vec L : {Vec{}, Vec{0.0}}) {
        Beam b(same(L.size(), 1.0), same(L.size(), 1.0), L, 1.0);
        Output& o = b.out;
        o.compute(false);
        EXPECT_TRUE(o.is_computed);
        EXPECT_TRUE(o.BM.empty() && o.SF.empty() && o.Def.empty() && o.Rot.empty() && o.X.empty());
        expect::bits(o.node_lengths, {0.0});
        expect_zero(o.bending_moment_max_positions, "BM max");
        expect_zero(o.shear_force_max_positions, "SF max");
        EXPECT_EQ(o.support_moment_max_positions.val, 0.0);

        o.setLoads(example_point_loads(), {});
        EXPECT_TRUE(expect::throws_with_prefix([&] { o.computeLoadEnvelopes(false); }, kIndiceOf));
        EXPECT_THROW(o.computeLoadEnvelopes(true), std::invalid_argument);
        EXPECT_FALSE(o.is_load_envelopes_computed);
        expect_all_default(o);
    }
}

// The loads check comes before everything else: before compute, and whatever
// is_load_envelopes_computed holds.
TEST(Output, envelopes_need_set_loads_first_whatever_the_flags) {
    Beam b({210e9}, {1e-6}, {10.0}, 1.0);
    Output& o = b.out;
    EXPECT_EQ(message_of([&] { o.computeLoadEnvelopes(false); }), kNoLoads);
    EXPECT_EQ(message_of([&] { o.computeLoadEnvelopes(true); }), kNoLoads);
    EXPECT_THROW(o.computeLoadEnvelopes(false), std::runtime_error);
    // The failed call did not compute the curves either.
    EXPECT_FALSE(o.is_computed);

    o.compute(false);
    o.is_load_envelopes_computed = true;  // even a set flag does not skip the check
    EXPECT_EQ(message_of([&] { o.computeLoadEnvelopes(false); }), kNoLoads);
}

// Empty lists still count as set loads, and computeLoadEnvelopes runs compute itself when it has
// not run.
TEST(Output, envelopes_compute_the_curves_first_and_run_with_two_empty_lists) {
    Beam b(same(2, 210e9), same(2, 1e-6), {8.0, 8.0}, 1.0);
    Output& o = b.out;
    o.setLoads({}, {});
    EXPECT_TRUE(o.is_loads_set);
    o.computeLoadEnvelopes(false);
    EXPECT_TRUE(o.is_computed);
    EXPECT_TRUE(o.is_load_envelopes_computed);
    // No loads: every total is zero, so every record reads as a default one (the
    // combined position is the abscissa of the first reference point, 0.0), but
    // that the critical ones stand on the span of their family's extreme.
    const std::vector<const Output::LoadEnvelope*> env = all_envelopes(o);
    const Position3D* extremes[] = {&o.bending_moment_max_positions, &o.shear_force_max_positions,
                                    &o.deflection_max_positions, &o.rotation_max_positions};
    for (std::size_t e = 0; e < env.size(); ++e) {
        Output::LoadEnvelope expected;
        // Even with nothing to place, a critical envelope records the span of its family's
        // extreme; the general ones keep span 0.
        if (e >= 4)
            expected.point_load.span = expected.rectangular_load.span = expected.combined_load.span =
                extremes[e - 4]->i;
        expect_same_envelope(*env[e], expected, "envelope " + std::to_string(e));
    }
    EXPECT_EQ(o.bending_moment_max_positions.i, 1u);  // symmetric beam: the later span
}

// The BM, Def and Rot envelopes must equal Loading run directly on each family. The general
// envelope matches the Loading's own records, and the critical one matches computeCriticalSection
// on the extreme's span.
TEST(Output, each_family_is_enveloped_as_by_a_loading_on_it_and_shear_on_the_grid) {
    Beam b(same(3, 210e9), same(3, 1e-6), {6.0, 8.0, 5.0}, 0.5);
    Output& o = b.out;
    o.setLoads(example_point_loads(), example_distrib_loads());
    o.computeLoadEnvelopes(false);
    ASSERT_TRUE(o.is_load_envelopes_computed);

    struct Family {
        const char* name;
        const VVV& curves;
        const Position3D& extreme;
        const Output::LoadEnvelope& general;
        const Output::LoadEnvelope& critical;
    };
    const Family families[] = {
        {"BM", o.BM, o.bending_moment_max_positions, o.bending_moment_general_envelope,
         o.bending_moment_critical_envelope},
        {"Def", o.Def, o.deflection_max_positions, o.deflection_general_envelope, o.deflection_critical_envelope},
        {"Rot", o.Rot, o.rotation_max_positions, o.rotation_general_envelope, o.rotation_critical_envelope},
    };
    for (const Family& f : families) {
        const Loading l = loading_on(o, f.curves);
        expect_same_envelope(f.general, {l.point_load, l.rectangular_load, l.combined_load},
                             std::string(f.name) + " general");
        const Loading::CriticalSectionResult c = l.computeCriticalSection(f.extreme.i);
        expect_same_envelope(f.critical, {c.point, c.rect, c.combined}, std::string(f.name) + " critical");
    }

    // Shear: the record of larger magnitude of the two grid-aligned families,
    // the left ordinate's on ties.
    const Loading left = loading_on(o, shearRowsOnGrid(o.SF, false));
    const Loading right = loading_on(o, shearRowsOnGrid(o.SF, true));
    auto pick = [](const load_delivery& a, const load_delivery& b) -> const load_delivery& {
        // The right record wins only when strictly larger, so ties keep the left one.
        return std::fabs(b.maximum_value) > std::fabs(a.maximum_value) ? b : a;
    };
    expect_same_envelope(o.shear_force_general_envelope,
                         {pick(left.point_load, right.point_load),
                          pick(left.rectangular_load, right.rectangular_load),
                          pick(left.combined_load, right.combined_load)},
                         "SF general");
    // Critical shear runs on the span of the shear extreme, for both aligned families.
    const std::size_t span = o.shear_force_max_positions.i;
    const Loading::CriticalSectionResult cl = left.computeCriticalSection(span);
    const Loading::CriticalSectionResult cr = right.computeCriticalSection(span);
    expect_same_envelope(o.shear_force_critical_envelope,
                         {pick(cl.point, cr.point), pick(cl.rect, cr.rect), pick(cl.combined, cr.combined)},
                         "SF critical");
    // Every family carries every load in its details.
    EXPECT_EQ(o.bending_moment_general_envelope.point_load.load.size(), 2u);
    EXPECT_EQ(o.shear_force_critical_envelope.combined_load.load.size(), 4u);
}

TEST(Output, shear_rows_on_the_grid_line_up_with_x_on_every_section_supports_included) {
    // Sections at both ends of the interior spans stand on supports that X lists
    // twice; their abscissae, aligned the same way, must read X entry for entry.
    Beam b(same(3, 1.0), same(3, 1.0), {3.0, 2.0, 2.5}, 0.5);
    Output& o = b.out;
    o.compute(false);
    for (bool right : {false, true}) {
        const VVV abscissa = shearRowsOnGrid(o.shear_force_all_abscissa, right);
        const VVV values = shearRowsOnGrid(o.SF, right);
        std::size_t own = 0;
        for (std::size_t i = 0; i < abscissa.size(); ++i)
            for (std::size_t j = 0; j < abscissa[i].size(); ++j, ++own) {
                SCOPED_TRACE("span " + std::to_string(i) + " section " + std::to_string(j));
                // Each aligned abscissa row must equal X.
                expect::bits(abscissa[i][j], o.X);
                // Of the two ordinates at the section, the left one or the right one.
                const Vec& row = o.SF[i][j];
                // At the section's own grid index the left ordinate is row[own] and the right one
                // is row[own+1]. Entries before it keep their index, and entries after it shift by
                // one because the raw row has one extra entry.
                EXPECT_TRUE(same_bits(values[i][j][own], row[right ? own + 1 : own]));
                if (own > 0) {
                    EXPECT_TRUE(same_bits(values[i][j][own - 1], row[own - 1]));
                }
                if (own + 1 < o.total_nodes) {
                    EXPECT_TRUE(same_bits(values[i][j][own + 1], row[own + 2]));
                }
            }
    }
    // Each row is checked for its length, and the message names the first row rejected, here
    // [0][1].
    EXPECT_TRUE(expect::throws_with_prefix([] { shearRowsOnGrid({{{1.0, 2.0}, {3.0, 4.0}}}, false); },
                                           "shearRowsOnGrid: la ligne [0][1] compte 2 entrée(s)"));
}

TEST(Output, a_single_axle_prices_shear_at_the_section_itself) {
    // Simply supported span of L = 10, unit axle. Shear at x for a load at a:
    // -a/L for a < x, 1 - a/L for a > x; at the section itself -x/L (just left)
    // and 1 - x/L (just right). The extreme at section x is therefore
    // 1 - x/L for x < L/2 and -x/L from L/2 on (left first on the tie),
    // with the axle standing on the section.
    const double Lspan = 10.0;
    Beam b({210e9}, {1e-6}, {Lspan}, 1.0);
    Output& o = b.out;
    o.setLoads({{{1.0}, {0.0}, "P"}}, {});
    o.computeLoadEnvelopes(false);

    const Loading left = loading_on(o, shearRowsOnGrid(o.SF, false));
    const Loading right = loading_on(o, shearRowsOnGrid(o.SF, true));
    // Loading on the raw shear rows, whose extra entry shifts the indices past each section.
    const Loading naive = loading_on(o, o.SF);
    bool naive_misplaced = false;
    for (std::size_t j = 0; j < o.span_node_positions[0].size(); ++j) {
        const double x = o.span_node_positions[0][j];
        const Position1D l = left.pluralPointLoad({1.0}, {0.0}, 0, j);
        const Position1D r = right.pluralPointLoad({1.0}, {0.0}, 0, j);
        // The same tie rule as Output: right only when strictly larger.
        const Position1D& best = std::fabs(r.value) > std::fabs(l.value) ? r : l;
        const double expected = x < Lspan / 2 ? 1.0 - x / Lspan : -x / Lspan;
        EXPECT_NEAR(best.value, expected, 1e-12) << "x = " << x;
        // The axle stands on the section itself, so X at the found position equals x.
        EXPECT_EQ(o.X[best.max_position], x) << "x = " << x;
        const Position1D n = naive.pluralPointLoad({1.0}, {0.0}, 0, j);
        naive_misplaced = naive_misplaced || o.X[n.max_position] != x;
    }
    // At least one section on the raw rows puts its extreme off the section, so the raw rows
    // cannot stand in for the aligned ones.
    EXPECT_TRUE(naive_misplaced) << "the raw rows price some section one node off";

    // The whole-beam and critical extremes: magnitude 1 at a support, the axle on it.
    for (const Output::LoadEnvelope* e : {&o.shear_force_general_envelope, &o.shear_force_critical_envelope}) {
        const load_delivery& p = e->point_load;
        EXPECT_NEAR(std::fabs(p.maximum_value), 1.0, 1e-12);
        // The detail map records the axle's position, which equals the abscissa of the section
        // found.
        EXPECT_EQ(p.load.at("P").at("Position"), o.span_node_positions[0][p.section]);
    }
}

// setLoads copies its lists and leaves is_load_envelopes_computed as it is, so new loads take
// effect only on a forced call.
TEST(Output, new_loads_wait_for_a_forced_recomputation) {
    Beam b(same(2, 210e9), same(2, 1e-6), {10.0, 10.0}, 1.0);
    Output& o = b.out;
    std::vector<load> first = {{{10.0}, {0.0}, "A"}};
    o.setLoads(first, {});
    first[0].intensity[0] = 99.0;  // the Output keeps its own copy
    EXPECT_EQ(o.point_loads[0].intensity[0], 10.0);
    o.computeLoadEnvelopes(false);
    const Output::LoadEnvelope before = o.bending_moment_general_envelope;
    ASSERT_EQ(before.point_load.load.count("A"), 1u);

    o.setLoads({{{20.0}, {0.0}, "B"}}, {});
    EXPECT_TRUE(o.is_load_envelopes_computed);
    o.computeLoadEnvelopes(false);
    expect_same_envelope(o.bending_moment_general_envelope, before, "unforced");

    o.computeLoadEnvelopes(true);
    EXPECT_EQ(o.bending_moment_general_envelope.point_load.load.count("B"), 1u);
    // Twice the intensity, twice the extreme (exact: a single axle scales one ordinate).
    EXPECT_EQ(o.bending_moment_general_envelope.point_load.maximum_value, 2.0 * before.point_load.maximum_value);

    // Passing its own lists back is accepted and leaves them unchanged.
    o.setLoads(o.point_loads, o.distrib_loads);  // its own lists: left as they are
    EXPECT_EQ(o.point_loads.size(), 1u);
    EXPECT_EQ(o.point_loads[0].name, "B");
}

// With one span, every family's extreme lies on span 0.
TEST(Output, the_critical_envelopes_of_a_one_span_beam_run_on_span_zero) {
    Beam b({210e9}, {1e-6}, {12.0}, 0.5);
    Output& o = b.out;
    o.setLoads(example_point_loads(), example_distrib_loads());
    o.computeLoadEnvelopes(false);
    for (const Output::LoadEnvelope* e : {&o.bending_moment_critical_envelope, &o.shear_force_critical_envelope,
                                          &o.deflection_critical_envelope, &o.rotation_critical_envelope}) {
        EXPECT_EQ(e->point_load.span, 0u);
        EXPECT_EQ(e->rectangular_load.span, 0u);
        EXPECT_EQ(e->combined_load.span, 0u);
    }
    // One span: the critical envelopes walk the same sections as the general ones.
    expect_same_envelope(o.bending_moment_critical_envelope, o.bending_moment_general_envelope, "BM");
}

}  // namespace
