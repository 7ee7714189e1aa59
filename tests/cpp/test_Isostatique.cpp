/*
 * Tests the simply supported span Isostatique. It covers the node grid built by adding the step
 * again and again, the grid's reserved size, and the influence tables for moment, deflection,
 * rotation and shear. These are checked against a worked 10 m example, reciprocity and closed
 * forms. Other tests cover sections outside the span and which bad steps or lengths raise which
 * exception. The expected vectors spell out signed zeros and last-digit rounding, because the
 * values come from adding floating-point numbers one after another.
 */
#include "Sondravex/Isostatique.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using expect::message_of;

using Vec = std::vector<double>;
using expect::kNaN;
using expect::kInf;

}  // namespace

TEST(Isostatique, grid_accumulates_steps_by_addition) {
    // Adding 0.1 ten times gives 0.9999999999999999, which is short of 1. That sum stays as a
    // node, and L = 1.0 is appended as a twelfth node.
    expect::bits(Isostatique(1, 1, 1.0, 0.1).node_positions,
                {0.0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7, 0.7999999999999999,
                 0.8999999999999999, 0.9999999999999999, 1.0});
    const Vec three = Isostatique(1, 1, 3.0, 0.1).node_positions;
    ASSERT_EQ(three.size(), 31u);
    // By 2.9 the drift has grown to about 1.2e-15, yet the last node is exactly L.
    EXPECT_EQ(three[29], 2.9000000000000012);
    EXPECT_EQ(three[30], 3.0);
}

TEST(Isostatique, grid_shapes) {
    expect::bits(Isostatique(1, 1, 10, 1).node_positions, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // From 4, another step would pass 5, so the grid ends on L and the last interval is only 1.
    expect::bits(Isostatique(1, 1, 5, 2).node_positions, {0, 2, 4, 5});
    expect::bits(Isostatique(1, 1, 1, 0.25).node_positions, {0, 0.25, 0.5, 0.75, 1});
    // L <= 0: the grid is L alone, for any quotient above -3.
    expect::bits(Isostatique(1, 1, 0, 1).node_positions, {0});
    // -2/1 = -2 and -5/2 = -2.5 are both above -3, so each grid is L alone.
    expect::bits(Isostatique(1, 1, -2, 1).node_positions, {-2});
    expect::bits(Isostatique(1, 1, -5, 2).node_positions, {-5});
}

TEST(Isostatique, reservation_reserves_the_whole_grid) {
    const Isostatique span(1, 1, 10, 0.3);
    // 10/0.3 = 33.3, so trunc gives 33, plus 2 makes 35. That is 34 summed nodes plus L, so the
    // size fills the reservation exactly.
    EXPECT_EQ(span.node_positions.capacity(), 35u);  // trunc(10/0.3) + 2
    EXPECT_EQ(span.node_positions.size(), 35u);
}

TEST(Isostatique, unit_span_worked_example) {
    // With EI = 1 and L = 10, the end flexibilities are a = c = L/3 and b = L/6. A unit load at
    // mid-span gives end rotations of 5·5·15/60 = 6.25, a moment of 5·5/10 = 2.5 and a deflection
    // of -1000/48.
    const Isostatique s(1, 1, 10, 5);
    expect::bits(s.node_positions, {0, 5, 10});
    EXPECT_EQ(s.a, 3.3333333333333335);
    EXPECT_EQ(s.c, 3.3333333333333335);
    EXPECT_EQ(s.b, 1.6666666666666667);
    expect::bits(s.omega_second, {0, 6.25, 0});
    expect::bits(s.omega_prime, {-0.0, -6.25, -0.0});
    const auto bm = s.BendingMoment();
    ASSERT_EQ(bm.size(), 3u);
    expect::bits(bm[0], {0, 0, 0});
    expect::bits(bm[1], {0, 2.5, 0});
    expect::bits(bm[2], {0, 0, 0});
    expect::bits(s.EqDeflection(5), {-0.0, -20.833333333333336, -0.0});
    expect::bits(s.EqRotation(0), {-0.0, -6.25, -0.0});
    expect::bits(s.EqRotation(10), {0, 6.25, 0});
    // At a node the section appears twice, giving four entries. The shear jumps from -0.5 to 0.5
    // there, and the abscissae repeat 5. At 2.5, which is not a node, only three entries come
    // back.
    expect::bits(s.EqShearForce(5, false), {-0.0, -0.5, 0.5, 0.0});
    expect::bits(s.EqShearForce(5, true), {0, 5, 5, 10});
    expect::bits(s.EqShearForce(2.5, false), {-0.0, 0.5, 0.0});
    const auto sf = s.ShearForce();
    expect::bits(sf[0], {-0.0, 1.0, 0.5, 0.0});
    expect::bits(sf[2], {-0.0, -0.5, -1.0, 0.0});
}

TEST(Isostatique, sections_outside_the_span) {
    const Isostatique s(1, 1, 10, 5);
    // A section past the span or at NaN gives zero moment.
    expect::bits(s.EqBendingMoment(11), {0, 0, 0});
    expect::bits(s.EqBendingMoment(kNaN), {0, 0, 0});
    expect::bits(s.EqShearForce(11, false), {0, 0, 0});
    // Past the span, the shear abscissae are the plain nodes, with none repeated.
    expect::bits(s.EqShearForce(11, true), {0, 5, 10});
    // Deflection and rotation have no guard: their formulas run for any x.
    EXPECT_EQ(s.EqDeflection(11).size(), 3u);
    EXPECT_NE(s.EqDeflection(11)[1], 0.0);
    // Left of the span every node counts as right of the section.
    EXPECT_EQ(s.EqShearForce(-1, false).size(), 3u);
}

TEST(Isostatique, matrices_have_one_row_per_node) {
    const Isostatique s(210e9, 1e-6, 7, 0.5);
    const std::size_t n = s.node_positions.size();
    for (const auto& m : {s.BendingMoment(), s.Deflection(), s.Rotation()}) {
        ASSERT_EQ(m.size(), n);
        for (const auto& row : m) EXPECT_EQ(row.size(), n);
    }
    const auto sf = s.ShearForce();
    const auto sx = s.ShearForceAbscissa();
    ASSERT_EQ(sf.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(sf[i].size(), n + 1);
        expect::bits(sx[i], s.EqShearForce(s.node_positions[i], true));
        // The pair of entries at i and i+1 is the jump at the section's own node.
        EXPECT_EQ(sx[i][i], sx[i][i + 1]);  // the section's own node, twice
    }
}

TEST(Isostatique, end_rotations_match_rotation_at_the_supports) {
    const Isostatique s(210e9, 3e-6, 12, 0.7);
    const Vec left = s.EqRotation(0);
    const Vec right = s.EqRotation(s.L);
    for (std::size_t k = 0; k < s.node_positions.size(); ++k) {
        // The tolerances are taken relative to the entry at node 1, so they scale with the
        // stiffness.
        EXPECT_NEAR(left[k], s.omega_prime[k], 1e-12 * std::abs(s.omega_prime[1]));
        EXPECT_NEAR(right[k], s.omega_second[k], 1e-12 * std::abs(s.omega_second[1]));
    }
}

TEST(Isostatique, deflection_is_reciprocal) {
    // Maxwell-Betti: the deflection at x for a load at p equals that at p for a load at x.
    const Isostatique s(210e9, 1e-6, 9, 0.4);
    const auto d = s.Deflection();
    // The diagonal entry at mid-grid sets the scale for the relative tolerance.
    const double scale = std::abs(d[d.size() / 2][d.size() / 2]);
    for (std::size_t i = 0; i < d.size(); ++i)
        for (std::size_t k = 0; k < d.size(); ++k)
            EXPECT_NEAR(d[i][k], d[k][i], 1e-12 * scale) << i << "," << k;
}

TEST(Isostatique, midspan_closed_forms) {
    // Unit load at mid-span: M = L/4 and delta = -L^3/(48 EI) under the load.
    const double E = 210e9, I = 1e-6, L = 8;
    const Isostatique s(E, I, L, 1);
    EXPECT_DOUBLE_EQ(s.EqBendingMoment(4)[4], L / 4);
    // 512 / (48 × 210e9 × 1e-6) is about 5.08e-5, so 1e-15 is a tight absolute bound.
    EXPECT_NEAR(s.EqDeflection(4)[4], -L * L * L / (48 * E * I), 1e-15);
}

TEST(Isostatique, unusable_steps_throw_vector_too_long) {
    // A zero, negative, NaN or negative-zero step on a 10 m span leaves no usable quotient for the
    // reservation.
    for (double steps : {0.0, -1.0, kNaN, -0.0}) {
        SCOPED_TRACE(steps);
        EXPECT_THROW(Isostatique(1, 1, 10, steps), std::length_error);
        EXPECT_EQ(message_of([&] { Isostatique(1, 1, 10, steps); }), "vector too long");
    }
    EXPECT_EQ(message_of([] { Isostatique(1, 1, kNaN, 1); }), "vector too long");
    EXPECT_EQ(message_of([] { Isostatique(1, 1, kInf, 1); }), "vector too long");
    // -3/1 = -3 is not above -3, so it falls outside the L-alone case.
    EXPECT_EQ(message_of([] { Isostatique(1, 1, -3, 1); }), "vector too long");  // quotient -3
    // 1e300 nodes is more than a vector can reserve.
    EXPECT_EQ(message_of([] { Isostatique(1, 1, 1e300, 1); }), "vector too long");
}

TEST(Isostatique, negative_steps_on_a_positive_span_is_refused) {
    // A quotient in (-3, 0) would pass the reservation and never reach L.
    for (double steps : {-4.0, -5.0, -11.0, -1e9}) {
        SCOPED_TRACE(steps);
        EXPECT_THROW(Isostatique(1, 1, 10, steps), std::invalid_argument);
        EXPECT_TRUE(expect::throws_with_prefix([&] { Isostatique(1, 1, 10, steps); }, "Isostatique::Isostatique: "));
    }
}

TEST(Isostatique, zero_stiffness_is_refused_a_zero_length_gives_non_finite_rotations) {
    // E.I = 0 would make every flexibility infinite: refused, naming E.
    EXPECT_TRUE(expect::throws_with_prefix([] { Isostatique(0, 1, 10, 5); }, "Isostatique::Isostatique: E vaut 0 ;"));
    // With L = 0 both flexibilities are 0, and the end rotation at the only node is not a number.
    const Isostatique zero_length(1, 1, 0, 1);
    EXPECT_EQ(zero_length.a, 0.0);
    EXPECT_EQ(zero_length.b, 0.0);
    EXPECT_TRUE(std::isnan(zero_length.omega_second[0]));
}
