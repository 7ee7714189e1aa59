#include "Sondravex/Hyperstatique.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Sondravex/Isostatique.h"

namespace {

using expect::message_of;

using Vec = std::vector<double>;
using VV = Hyperstatique::VV;
using VVV = Hyperstatique::VVV;

void expect_all_zero(const Vec& v) {
    for (std::size_t k = 0; k < v.size(); ++k)
        EXPECT_EQ(v[k], 0.0) << "entry " << k;
}

void expect_near_rows(const VV& actual, const VV& expected, double tol) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t r = 0; r < actual.size(); ++r) {
        ASSERT_EQ(actual[r].size(), expected[r].size()) << "row " << r;
        for (std::size_t k = 0; k < actual[r].size(); ++k)
            EXPECT_NEAR(actual[r][k], expected[r][k], tol) << "row " << r << " entry " << k;
    }
}

// The beam refers to its lists, so the fixture owns them for the beam's life.
struct Beam {
    Vec E, I, L;
    Hyperstatique h;
    Beam(Vec E_, Vec I_, Vec L_, double steps)
        : E(std::move(E_)), I(std::move(I_)), L(std::move(L_)), h(E, I, L, steps) {}
    Beam(const Beam&) = delete;
    Beam& operator=(const Beam&) = delete;
};

Vec ones(std::size_t n) { return Vec(n, 1.0); }

// Grid point g -> (span, section) of the section standing at that point.
std::vector<std::pair<std::size_t, std::size_t>> sections_of_grid(const Hyperstatique& h) {
    std::vector<std::pair<std::size_t, std::size_t>> at;
    for (std::size_t i = 0; i < h.span_node_positions.size(); ++i)
        for (std::size_t j = 0; j < h.span_node_positions[i].size(); ++j)
            at.emplace_back(i, j);
    return at;
}

double max_abs(const VVV& f) {
    double m = 0;
    for (const VV& s : f)
        for (const Vec& r : s)
            for (double v : r)
                m = std::max(m, std::abs(v));
    return m;
}

}  // namespace

// ---------------------------------------------------------------- construction

TEST(Hyperstatique, two_equal_spans) {
    Beam b(ones(2), ones(2), {10, 10}, 5);
    const Hyperstatique& h = b.h;
    EXPECT_EQ(h.number_of_spans, 2u);
    EXPECT_EQ(h.total_nodes, 6u);
    EXPECT_EQ(h.steps, 5.0);
    expect::bits(h.PointsXCoordinates(h.span_node_positions), {0, 5, 10, 10, 15, 20});
    expect::bits(h.a_spans, {3.3333333333333335, 3.3333333333333335});
    expect::bits(h.c_spans, {3.3333333333333335, 3.3333333333333335});
    expect::bits(h.b_spans, {1.6666666666666667, 1.6666666666666667});
    expect::bits(h.phy, {0, 0.25});
    expect::bits(h.phy_prime, {0.25, 0});
    ASSERT_EQ(h.support_moment.size(), 3u);
    expect::bits(h.support_moment[1], {-0.0, -0.9375, -0.0, 0.0, -0.9375, 0.0});
    expect_all_zero(h.support_moment[0]);
    expect_all_zero(h.support_moment[2]);
    expect::bits(h.all_abscissa[0][1], {0, 5, 5, 10, 10, 15, 20});
    expect::bits(h.all_abscissa[1][0], {0, 5, 10, 10, 10, 15, 20});
    expect::bits(h.all_abscissa[1][2], {0, 5, 10, 10, 15, 20, 20});
}

TEST(Hyperstatique, interior_zero_length_span_is_erased_everywhere) {
    Beam b(Vec{1, 7, 1}, Vec{1, 9, 1}, {10, 0, 10}, 5);
    const Hyperstatique& h = b.h;
    expect::bits(b.L, {10, 10});
    expect::bits(b.E, {1, 1});
    expect::bits(b.I, {1, 1});
    EXPECT_EQ(h.number_of_spans, 2u);
    expect::bits(h.phy, {0, 0.5});
    expect::bits(h.phy_prime, {0.5, 0});
    expect::bits(h.support_moment[1], {-0.0, -1.875, -0.0, 0.0, -1.875, 0.0});
    EXPECT_EQ(h.a_spans.size(), 2u);
    EXPECT_EQ(h.span_node_positions.size(), 2u);
}

TEST(Hyperstatique, leading_zero_length_span_fixes_the_left_end) {
    Beam b(ones(2), ones(2), {0, 10}, 5);
    expect::bits(b.L, {10});
    expect::bits(b.h.phy, {0.5});
    expect::bits(b.h.phy_prime, {0});
    ASSERT_EQ(b.h.support_moment.size(), 2u);
    expect::bits(b.h.support_moment[0], {0.0, -1.875, 0.0});
    expect::bits(b.h.support_moment[1], {-0.0, -0.0, -0.0});
}

// The shared support keeps, for each load, the moment on the loaded side; a
// built-in support lets nothing across, so support 2 sees no moment from a
// load on span 0 (carried over literally it would read 0.46875).
TEST(Hyperstatique, built_in_interior_support_stops_the_moments) {
    Beam b(ones(4), ones(4), {10, 0, 10, 10}, 5);
    const Hyperstatique& h = b.h;
    EXPECT_EQ(h.number_of_spans, 3u);
    expect::bits(h.phy, {0, 0.5, 0.2857142857142857});
    expect::bits(h.phy_prime, {0.5, 0.25, 0});
    expect::bits(h.support_moment[1], {-0.0, -1.875, -0.0, 0.0, -1.607142857142857, 0.0, -0.0,
                                      0.5357142857142856, -0.0});
    expect::bits(h.support_moment[2], {0.0, 0.0, 0.0, -0.0, -0.5357142857142857, -0.0, 0.0,
                                      -1.0714285714285712, 0.0});
    expect_all_zero(h.support_moment[0]);
    expect_all_zero(h.support_moment[3]);

    // No support term beyond the built-in support for a load on the other side:
    // span 0 feels nothing from loads on spans 1 and 2, and they nothing from span 0.
    const VVV bm = h.BendingMoments(), sf = h.ShearForce(false), def = h.Deflection(),
              rot = h.Rotation();
    for (const VVV* f : {&bm, &def, &rot}) {
        for (const Vec& row : (*f)[0])
            expect_all_zero(Vec(row.begin() + 3, row.end()));
        for (std::size_t i = 1; i < 3; ++i)
            for (const Vec& row : (*f)[i])
                expect_all_zero(Vec(row.begin(), row.begin() + 3));
    }
    for (const Vec& row : sf[0])
        expect_all_zero(Vec(row.begin() + 4, row.end()));
    for (const Vec& row : sf[1])
        expect_all_zero(Vec(row.begin(), row.begin() + 3));
}

TEST(Hyperstatique, two_adjacent_zero_length_spans_are_refused) {
    // They would give 0/0 in the focal-ratio sweeps and NaN support moments.
    for (Vec L : {Vec{10, 0, 0}, Vec{10, 0, 0, 10}}) {
        Vec E = ones(L.size()), I = ones(L.size());
        SCOPED_TRACE(L.size());
        EXPECT_TRUE(expect::throws_with_prefix([&] { Hyperstatique h(E, I, L, 5); },
                                               "Hyperstatique::Hyperstatique: L[1] et L[2] valent 0.0"));
        EXPECT_EQ(L[1], 0.0);  // refused before any list is changed
        EXPECT_EQ(L.size(), E.size());
    }
}

TEST(Hyperstatique, empty_beam) {
    for (const Vec& L : {Vec{}, Vec{0}}) {
        Beam b(Vec(L.size() + 1, 5.0), Vec(L.size(), 1.0), L, 1);
        const Hyperstatique& h = b.h;
        EXPECT_EQ(h.number_of_spans, 0u);
        EXPECT_EQ(h.total_nodes, 0u);
        EXPECT_TRUE(b.L.empty());
        expect::bits(b.E, {5.0});  // the surplus entry of E is never read and stays
        EXPECT_TRUE(b.I.empty());
        EXPECT_TRUE(h.phy.empty());
        EXPECT_TRUE(h.span_node_positions.empty());
        ASSERT_EQ(h.support_moment.size(), 1u);
        EXPECT_TRUE(h.support_moment[0].empty());
        EXPECT_TRUE(h.all_abscissa.empty());
        EXPECT_TRUE(h.BendingMoments().empty());
        EXPECT_TRUE(h.Deflection().empty());
        EXPECT_TRUE(h.Rotation().empty());
        EXPECT_TRUE(h.ShearForce(false).empty());
        EXPECT_TRUE(h.ShearForce(true).empty());
    }
}

TEST(Hyperstatique, global_grid) {
    Beam b(ones(3), ones(3), {4, 6, 5}, 2);
    EXPECT_EQ(b.h.total_nodes, 11u);
    expect::bits(b.h.PointsXCoordinates(b.h.span_node_positions),
                {0, 2, 4, 4, 6, 8, 10, 10, 12, 14, 15});
    EXPECT_TRUE(b.h.PointsXCoordinates({}).empty());
    // Row s is offset by the first s lengths whatever its length; one row more
    // than the spans is still within them.
    expect::bits(b.h.PointsXCoordinates({{1}, {}, {0.5, 1}, {3}}), {1, 10.5, 11, 18});

    // A span whose grid ends in a near-duplicate node keeps both nodes.
    Beam close(ones(2), ones(2), {1, 3}, 0.1);
    EXPECT_EQ(close.h.total_nodes, 43u);
}

TEST(Hyperstatique, refuses_lists_it_would_read_past) {
    struct Case {
        Vec E, I;
    };
    for (const Case& c : {Case{{1, 1}, {1, 1, 1}}, Case{{1, 1, 1}, {1}}, Case{{}, {1, 1, 1}}}) {
        Vec E = c.E, I = c.I, L{10, 0, 10};
        EXPECT_TRUE(expect::throws_with_prefix([&] { Hyperstatique h(E, I, L, 5); }, "Hyperstatique::Hyperstatique: "));
        EXPECT_THROW(Hyperstatique(E, I, L, 5), std::invalid_argument);
        // Refused before any list is changed.
        expect::bits(L, {10, 0, 10});
        expect::bits(E, c.E);
        expect::bits(I, c.I);
    }

    Beam b(ones(2), ones(2), {10, 10}, 5);
    EXPECT_TRUE(expect::throws_with_prefix([&] { b.h.PointsXCoordinates({{0}, {0}, {0}, {0}}); },
                                           "Hyperstatique::PointsXCoordinates: "));
    EXPECT_THROW(b.h.PointsXCoordinates({{0}, {0}, {0}, {0}}), std::invalid_argument);
}

TEST(Hyperstatique, unusable_steps_leaves_the_lists_unchanged) {
    Vec E = ones(3), I = ones(3), L{10, 0, 10};
    EXPECT_EQ(message_of([&] { Hyperstatique h(E, I, L, 0.0); }), "vector too long");
    expect::bits(L, {10, 0, 10});
    EXPECT_EQ(E.size(), 3u);
}

// ---------------------------------------------------------------- families

// Two spans of 10, E = I = 1, steps 5; grid points 0..5, middle support at 2 and 3.
TEST(Hyperstatique, families_worked_example) {
    Beam b(ones(2), ones(2), {10, 10}, 5);
    const VVV bm = b.h.BendingMoments(), def = b.h.Deflection(), rot = b.h.Rotation(),
              sf = b.h.ShearForce(false);
    for (const VVV* f : {&bm, &def, &rot, &sf}) {
        ASSERT_EQ(f->size(), 2u);
        for (const VV& span : *f)
            ASSERT_EQ(span.size(), 3u);
    }
    // Unit load at the middle of span 0 (grid point 1).
    expect::bits(bm[0][1], {0, 2.03125, 0, 0, -0.46875, 0});
    expect::bits(def[0][1], {0, -14.973958333333336, 0, 0, 5.859375, 0});
    EXPECT_NEAR(def[0][1][1], -23e3 / 1536, 1e-12);  // -23 P L^3 / 1536 EI
    expect::bits(rot[0][0], {0, -4.6875, 0, 0, 1.5625, 0});
    expect::bits(sf[0][1], {-0.0, -0.59375, 0.40625, 0, 0, -0.09375, 0});
    // Shear abscissae line up with the shear entries.
    const VVV ab = b.h.ShearForce(true);
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(sf[i][j].size(), b.h.total_nodes + 1);
            expect::bits(ab[i][j], b.h.all_abscissa[i][j]);
        }
}

TEST(Hyperstatique, moments_alternate_beyond_the_loaded_span) {
    Beam b(ones(3), ones(3), {10, 10, 10}, 5);
    EXPECT_EQ(b.h.support_moment[1][1], -1.0);
    EXPECT_EQ(b.h.support_moment[2][1], 0.25);
}

TEST(Hyperstatique, one_span_beam_is_the_simply_supported_span) {
    Beam b({2}, {3}, {7.5}, 0.5);
    const Isostatique iso(2, 3, 7.5, 0.5);
    const std::pair<VVV, VV> cases[] = {
        {b.h.BendingMoments(), iso.BendingMoment()},
        {b.h.Deflection(), iso.Deflection()},
        {b.h.Rotation(), iso.Rotation()},
        {b.h.ShearForce(false), iso.ShearForce()},
        {b.h.ShearForce(true), iso.ShearForceAbscissa()},
    };
    for (const auto& [family, expected] : cases) {
        ASSERT_EQ(family.size(), 1u);
        expect_near_rows(family[0], expected, 0.0);
    }
    expect_all_zero(b.h.support_moment[0]);
    expect_all_zero(b.h.support_moment[1]);
}

// Maxwell-Betti: the deflection at a for a unit load at b equals that at b for a load at a.
TEST(Hyperstatique, deflection_is_reciprocal) {
    struct Case {
        Vec E, I, L;
    };
    for (const Case& c : {Case{{1, 2, 1.5}, {3, 1, 2}, {8, 12, 6}},
                          Case{{1, 1, 2, 1}, {1, 1, 1, 3}, {10, 0, 12, 8}},
                          Case{{1, 1, 1}, {1, 2, 1}, {0, 9, 7}}}) {
        Beam b(c.E, c.I, c.L, 1);
        const VVV def = b.h.Deflection();
        const auto at = sections_of_grid(b.h);
        const double tol = 1e-12 * max_abs(def);
        for (std::size_t a = 0; a < at.size(); ++a)
            for (std::size_t g = 0; g < at.size(); ++g)
                ASSERT_NEAR(def[at[a].first][at[a].second][g], def[at[g].first][at[g].second][a], tol)
                    << "grid points " << a << ", " << g;
    }
}

TEST(Hyperstatique, moment_over_a_pinned_end_is_zero) {
    Beam b({1, 2, 1}, {1, 1, 2}, {6, 9, 7}, 0.5);
    expect_all_zero(b.h.support_moment.front());
    expect_all_zero(b.h.support_moment.back());
    // At x = 0 and x = L of every span the deflection vanishes for every load.
    const VVV def = b.h.Deflection();
    for (const VV& span : def) {
        expect_all_zero(span.front());
        expect_all_zero(span.back());
    }
}

TEST(Hyperstatique, symmetric_beam_gives_mirrored_lines) {
    Beam b({1, 2, 1}, {3, 1, 3}, {10, 15, 10}, 2.5);
    const Hyperstatique& h = b.h;
    const std::size_t N = h.total_nodes, n = h.number_of_spans;
    const VVV bm = h.BendingMoments(), def = h.Deflection(), rot = h.Rotation();
    const double tol = 1e-12 * std::max({max_abs(bm), max_abs(def), max_abs(rot)});
    for (std::size_t s = 0; s <= n; ++s)
        for (std::size_t g = 0; g < N; ++g)
            EXPECT_NEAR(h.support_moment[s][g], h.support_moment[n - s][N - 1 - g], tol);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t ni = h.span_node_positions[i].size();
        for (std::size_t j = 0; j < ni; ++j)
            for (std::size_t g = 0; g < N; ++g) {
                const std::size_t mi = n - 1 - i, mj = ni - 1 - j, mg = N - 1 - g;
                EXPECT_NEAR(bm[i][j][g], bm[mi][mj][mg], tol);
                EXPECT_NEAR(def[i][j][g], def[mi][mj][mg], tol);
                EXPECT_NEAR(rot[i][j][g], -rot[mi][mj][mg], tol);  // slopes change sign in a mirror
            }
    }
}

// Fixed at both ends, load P = 1 at a from the left (b = L - a):
// M_left = -P a b^2 / L^2, M_right = -P a^2 b / L^2.
// Fixed at the left, pinned at the right: M_left = -P a b (L + b) / (2 L^2).
TEST(Hyperstatique, fixed_end_closed_forms) {
    const double Ls = 10;
    Beam fixed_fixed(ones(3), ones(3), {0, Ls, 0}, 1.25);
    Beam propped(ones(2), ones(2), {0, Ls}, 1.25);
    const Vec& x = fixed_fixed.h.span_node_positions[0];
    for (std::size_t m = 0; m < x.size(); ++m) {
        const double a = x[m], bb = Ls - a;
        EXPECT_NEAR(fixed_fixed.h.support_moment[0][m], -a * bb * bb / (Ls * Ls), 1e-12);
        EXPECT_NEAR(fixed_fixed.h.support_moment[1][m], -a * a * bb / (Ls * Ls), 1e-12);
        EXPECT_NEAR(propped.h.support_moment[0][m], -a * bb * (Ls + bb) / (2 * Ls * Ls), 1e-12);
        EXPECT_EQ(propped.h.support_moment[1][m], 0.0);
    }
}

// A built-in interior support splits the beam into two beams with a fixed end each.
TEST(Hyperstatique, built_in_support_splits_into_two_fixed_end_beams) {
    Beam whole({1, 1, 2, 1}, {1, 1, 1, 3}, {10, 0, 12, 8}, 1);
    Beam left({1, 1}, {1, 1}, {10, 0}, 1);
    Beam right({1, 2, 1}, {1, 1, 3}, {0, 12, 8}, 1);
    const std::size_t nl = left.h.total_nodes, N = whole.h.total_nodes;
    ASSERT_EQ(N, nl + right.h.total_nodes);

    // Family entry [span][section][grid point] of the whole beam against the part
    // holding that span, zero for loads in the other part.
    auto compare = [&](const VVV& w, const VVV& l, const VVV& r, std::size_t extra) {
        const double tol = 1e-12 * max_abs(w);
        for (std::size_t i = 0; i < w.size(); ++i)
            for (std::size_t j = 0; j < w[i].size(); ++j) {
                const Vec& row = w[i][j];
                const bool on_left = i == 0;
                const Vec& part = on_left ? l[0][j] : r[i - 1][j];
                const std::size_t first = on_left ? 0 : nl;
                const std::size_t own = part.size();
                ASSERT_EQ(row.size(), N + extra);
                for (std::size_t e = 0; e < row.size(); ++e) {
                    if (e >= first && e < first + own)
                        EXPECT_NEAR(row[e], part[e - first], tol) << i << "," << j << "," << e;
                    else
                        EXPECT_EQ(row[e], 0.0) << i << "," << j << "," << e;
                }
            }
    };
    compare(whole.h.BendingMoments(), left.h.BendingMoments(), right.h.BendingMoments(), 0);
    compare(whole.h.Deflection(), left.h.Deflection(), right.h.Deflection(), 0);
    compare(whole.h.Rotation(), left.h.Rotation(), right.h.Rotation(), 0);
    compare(whole.h.ShearForce(false), left.h.ShearForce(false), right.h.ShearForce(false), 1);
}

TEST(Hyperstatique, families_computed_at_once_equal_those_computed_in_turn) {
    Beam b({1, 2, 1, 1}, {1, 1, 2, 1}, {6, 9, 0, 7}, 0.5);
    const Hyperstatique& h = b.h;
    auto bm = std::async(std::launch::async, [&] { return h.BendingMoments(); });
    auto def = std::async(std::launch::async, [&] { return h.Deflection(); });
    auto rot = std::async(std::launch::async, [&] { return h.Rotation(); });
    auto sf = std::async(std::launch::async, [&] { return h.ShearForce(false); });
    EXPECT_EQ(bm.get(), h.BendingMoments());
    EXPECT_EQ(def.get(), h.Deflection());
    EXPECT_EQ(rot.get(), h.Rotation());
    EXPECT_EQ(sf.get(), h.ShearForce(false));
}

namespace {

// The simply supported rows, one value at a time, as their formulas are written
// (branch per side of the load, every quotient formed where it appears).
Vec literal_rows(const Isostatique& s, double x, int which) {
    const double L = s.L, k = ((s.I * s.E) * L) * 6;
    Vec r;
    for (double p : s.node_positions) {
        if (which == 0)
            r.push_back(!(L >= x) ? 0.0 : x >= p ? (1 - x / L) * p : (1 - p / L) * x);
        else if (which == 1)
            r.push_back(x >= p ? (((L + L) - x) * x - p * p) * (-(((L - x) * p) / k))
                               : (-(((L - p) * x) / k)) * (((L + L) - p) * p - x * x));
        else if (which == 2)
            r.push_back(p > x ? ((L - p) * (-(((L + L) - p) * p - (x * 3) * x))) / k
                              : ((((L - p) * (L + p)) - ((L - x) * 3) * (L - x)) * p) / k);
        else if (!(L >= x))
            r.push_back(0.0);
        else if (x > p)
            r.push_back((-p) / L);
        else if (p > x)
            r.push_back(1 - p / L);
        else {
            r.push_back((-p) / L);
            r.push_back(1 - p / L);
        }
    }
    return r;
}

}  // namespace

// Spans whose grids accumulate rounding (one ends in a near-duplicate node), loads
// on and between nodes and past the end: every matrix entry and shear abscissa
// has the bits of its formula, and each shear abscissa row is X with the row of
// its own span replaced by the section's abscissae.
TEST(Hyperstatique, span_matrices_and_shear_abscissae_keep_the_bits_of_their_formulas) {
    Beam b({1.0, 2.0, 1.5}, {1.0, 3.0, 0.7}, {1.0, 4.2, 2.6}, 0.1);
    const Hyperstatique& h = b.h;
    const VVV* matrices[] = {&h.iso_bending_moments, &h.iso_deflections, &h.iso_rotations, &h.iso_shear_forces};
    for (std::size_t i = 0; i < h.number_of_spans; ++i) {
        const Isostatique s(b.E[i], b.I[i], b.L[i], 0.1);
        for (std::size_t j = 0; j < s.node_positions.size(); ++j) {
            SCOPED_TRACE("span " + std::to_string(i) + " section " + std::to_string(j));
            const double x = s.node_positions[j];
            for (int which = 0; which < 4; ++which)
                expect::bits((*matrices[which])[i][j], literal_rows(s, x, which));
            VV work = h.span_node_positions;
            work[i] = h.iso_shear_force_abscissa[i][j];
            expect::bits(h.all_abscissa[i][j], h.PointsXCoordinates(work));
        }
        for (double x : {0.55, 0.05, s.L + 1.0}) {
            expect::bits(s.EqBendingMoment(x), literal_rows(s, x, 0));
            expect::bits(s.EqDeflection(x), literal_rows(s, x, 1));
            expect::bits(s.EqRotation(x), literal_rows(s, x, 2));
            expect::bits(s.EqShearForce(x, false), literal_rows(s, x, 3));
        }
    }
}

// Every family entry against its formula, one value at a time from the support
// moments, on a beam whose built-in support (an interior zero-length span) leaves
// the spans beyond it at zero: rows keep their layout and their bits.
TEST(Hyperstatique, family_entries_keep_the_bits_of_their_formulas) {
    Beam b({1.0, 2.0, 1.0, 1.5}, {1.0, 1.0, 1.0, 0.7}, {3.0, 4.2, 0.0, 2.6}, 0.3);
    const Hyperstatique& h = b.h;
    const VVV bm = h.BendingMoments(), def = h.Deflection(), rot = h.Rotation(), sf = h.ShearForce(false);
    const std::size_t n = h.number_of_spans;
    for (std::size_t i = 0; i < n; ++i) {
        const double L = b.L[i], D = ((b.E[i] * 6) * b.I[i]) * L;
        for (std::size_t j = 0; j < h.span_node_positions[i].size(); ++j) {
            SCOPED_TRACE("span " + std::to_string(i) + " section " + std::to_string(j));
            const double x = h.span_node_positions[i][j];
            Vec m_row, d_row, r_row, s_row;
            for (std::size_t k = 0; k < n; ++k) {
                // The built-in support 2 separates spans {0, 1} from span 2.
                const bool apart = (i < 2) != (k < 2);
                const Vec& Ml = h.span_support_moments[k][i];
                const Vec& Mr = h.span_support_moments[k][i + 1];
                for (std::size_t m = 0; m < h.span_node_positions[k].size(); ++m) {
                    if (apart) {
                        for (Vec* row : {&m_row, &d_row, &r_row, &s_row})
                            row->push_back(0.0);
                        continue;
                    }
                    const double own = k == i;
                    double vm = (1.0 - x / L) * Ml[m] + (x * Mr[m]) / L;
                    double vd = ((((-Ml[m]) * x) * (L - x)) * ((L + L) - x)) / D -
                                (((L - x) * (x * Mr[m])) * (L + x)) / D;
                    double vr = (((((L * L) + (L * L)) - ((L * 6) * x)) + ((x * x) * 3)) * (-Ml[m])) / D -
                                (((L * L) - ((x * x) * 3)) * Mr[m]) / D;
                    const double d = (Mr[m] - Ml[m]) / L;
                    if (own) {
                        vm = vm + h.iso_bending_moments[i][j][m];
                        vd = vd + h.iso_deflections[i][j][m];
                        vr = vr + h.iso_rotations[i][j][m];
                        const Vec& iso = h.iso_shear_forces[i][j];
                        const std::size_t c = m <= j ? m : m + 1;
                        s_row.push_back(d + iso[c]);
                        if (m == j)
                            s_row.push_back(d + iso[c + 1]);
                    } else {
                        s_row.push_back(d);
                    }
                    m_row.push_back(vm);
                    d_row.push_back(vd);
                    r_row.push_back(vr);
                }
            }
            expect::bits(bm[i][j], m_row);
            expect::bits(def[i][j], d_row);
            expect::bits(rot[i][j], r_row);
            expect::bits(sf[i][j], s_row);
        }
    }
}
