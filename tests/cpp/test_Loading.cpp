#include "Sondravex/Loading.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Sondravex/GridSnap.h"
#include "Sondravex/Hyperstatique.h"
#include "Sondravex/Isostatique.h"
#include "tests/cpp/literal_loading.h"

namespace {

using expect::starts_with;

using Vec = std::vector<double>;
using VV = std::vector<Vec>;
using VVV = std::vector<VV>;
using Detail = std::map<std::string, std::map<std::string, double>>;

using expect::kNaN;
const std::string kIndiceOf = "Indice_of: la valeur recherchée n'existe pas";

// Inputs of a Loading: one curve family and its grid.
struct Family {
    VVV curves;
    Vec position;
    VV span_node_positions;
    Vec spans;
};

// One simply supported span of length L: its bending-moment influence lines.
Family simple_span(double L, double steps) {
    const Isostatique iso(1.0, 1.0, L, steps);
    return {{iso.BendingMoment()}, iso.node_positions, {iso.node_positions}, {L}};
}

enum class Kind { moment, deflection, rotation, shear };

Family continuous(Vec E, Vec I, Vec L, double steps, Kind kind) {
    const Vec spans = L;  // the beam erases its zero-length spans from L
    const Hyperstatique h(E, I, L, steps);
    VVV curves = kind == Kind::moment       ? h.BendingMoments()
                 : kind == Kind::deflection ? h.Deflection()
                 : kind == Kind::rotation   ? h.Rotation()
                                            : h.ShearForce(false);
    return {std::move(curves), h.PointsXCoordinates(h.span_node_positions), h.span_node_positions, spans};
}

// A family whose single section row is given directly.
Family one_row(Vec position, Vec row) {
    return {{{std::move(row)}}, position, {{0.0}}, {position.back() - position.front()}};
}

Loading make(const Family& f, const std::vector<load>& pts, const std::vector<load>& dis) {
    return Loading(f.curves, f.position, f.span_node_positions, f.spans, pts, dis);
}

literal::Loading make_literal(const Family& f, const std::vector<load>& pts, const std::vector<load>& dis) {
    return literal::Loading(f.curves, f.position, f.span_node_positions, f.spans, pts, dis);
}

bool same_bits(double a, double b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

void expect_same_detail(const Detail& a, const Detail& b, const std::string& where) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        ASSERT_EQ(ia->first, ib->first) << where;
        ASSERT_EQ(ia->second.size(), ib->second.size()) << where << " " << ia->first;
        for (auto ka = ia->second.begin(), kb = ib->second.begin(); ka != ia->second.end(); ++ka, ++kb) {
            EXPECT_EQ(ka->first, kb->first) << where << " " << ia->first;
            EXPECT_TRUE(same_bits(ka->second, kb->second))
                << where << " " << ia->first << "/" << ka->first << ": " << ka->second << " vs " << kb->second;
        }
    }
}

void expect_same_delivery(const load_delivery& a, const load_delivery& b, const std::string& where) {
    EXPECT_EQ(a.span, b.span) << where;
    EXPECT_EQ(a.section, b.section) << where;
    EXPECT_TRUE(same_bits(a.maximum_value, b.maximum_value))
        << where << ": " << a.maximum_value << " vs " << b.maximum_value;
    EXPECT_TRUE(same_bits(a.position, b.position)) << where;
    expect_same_detail(a.load, b.load, where);
}

void expect_same_combined(const CombineLoadPosition& a, const CombineLoadPosition& b, const std::string& where) {
    EXPECT_EQ(a.max_position, b.max_position) << where;
    EXPECT_TRUE(same_bits(a.position, b.position)) << where;
    EXPECT_TRUE(same_bits(a.value, b.value)) << where << ": " << a.value << " vs " << b.value;
    expect_same_detail(a.addition, b.addition, where);
}

// Loads that reach every corner of the procedures: axles on doubled supports and
// halfway between grid points, axles and stretches partly or wholly off the beam,
// a one-interval stretch, one shorter than half a spacing, negative and
// fractional intensities, a load without intensities, and one name shared by a
// point and a distributed load.
std::vector<load> awkward_point_loads() {
    return {
        {{50.0}, {0.0}, "Essieu"},
        {{6.0, -12.0, 12.7}, {0.9, 1.5, 0.3}, "Convoi"},
        {{10.0, 20.0}, {-2.0, 30.0}, "Off"},
        {{7.9}, {0.15}, "Halfway"},
        {{-0.5}, {0.0}, "Dup"},
        {{}, {1.0}, "Empty"},
    };
}

std::vector<load> awkward_distrib_loads() {
    return {
        {{12.0}, {0.0, 4.0}, "UDL"},
        {{45.0, 10.0, 25.0}, {0.0, 3.0, 5.0, 2.0}, "UDL2"},
        {{-5.2}, {0.3, 0.3}, "One"},
        {{3.0}, {0.0, 0.1}, "Short"},
        {{4.5}, {-1.0, 2.0}, "Dup"},
        {{2.0, 3.0}, {-4.0, 1.0, 1.0}, "Neg"},
    };
}

// Everything a Loading computes, fast path against the reference procedures.
void expect_matches_literal(const Family& f, const std::vector<load>& pts, const std::vector<load>& dis,
                            const std::string& name) {
    testing::internal::CaptureStdout();
    const literal::Loading ref = make_literal(f, pts, dis);
    const std::string ref_out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    const Loading got = make(f, pts, dis);
    const std::string got_out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got_out, ref_out) << name << ": construction output";

    expect_same_delivery(got.point_load, ref.point_load, name + " point_load");
    expect_same_delivery(got.rectangular_load, ref.rectangular_load, name + " rectangular_load");
    expect_same_delivery(got.combined_load, ref.combined_load, name + " combined_load");

    const std::size_t nz = f.curves.size();
    for (std::size_t s = 0; s < nz; ++s) {
        const std::string at = name + " span " + std::to_string(s);
        testing::internal::CaptureStdout();
        const auto r = ref.computeCriticalSection(s);
        const std::string r_out = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        const auto g = got.computeCriticalSection(s);
        const std::string g_out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_out, r_out) << at << ": critical-section output";
        expect_same_delivery(g.point, r.point, at + " critical point");
        expect_same_delivery(g.rect, r.rect, at + " critical rect");
        expect_same_delivery(g.combined, r.combined, at + " critical combined");

        for (std::size_t c = 0; c < f.span_node_positions[s].size(); ++c) {
            const std::string sc = at + " section " + std::to_string(c);
            testing::internal::CaptureStdout();
            const CombineLoadPosition rc = ref.combinedLoadAt(s, c);
            const std::string rc_out = testing::internal::GetCapturedStdout();
            testing::internal::CaptureStdout();
            const CombineLoadPosition gc = got.combinedLoadAt(s, c);
            const std::string gc_out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(gc_out, rc_out) << sc;
            expect_same_combined(gc, rc, sc);
            for (const load& L : pts) {
                testing::internal::CaptureStdout();
                const Position1D rp = ref.pluralPointLoad(L.intensity, L.length, s, c);
                const Position1D gp = got.pluralPointLoad(L.intensity, L.length, s, c);
                const std::string both = testing::internal::GetCapturedStdout();
                EXPECT_EQ(both.substr(0, both.size() / 2), both.substr(both.size() / 2)) << sc << " " << L.name;
                EXPECT_EQ(gp.max_position, rp.max_position) << sc << " " << L.name;
                EXPECT_TRUE(same_bits(gp.value, rp.value)) << sc << " " << L.name;
            }
            for (const load& L : dis) {
                const Position1D rp = ref.pluralRectangularLoad(L.intensity, L.length, s, c);
                const Position1D gp = got.pluralRectangularLoad(L.intensity, L.length, s, c);
                EXPECT_EQ(gp.max_position, rp.max_position) << sc << " " << L.name;
                EXPECT_TRUE(same_bits(gp.value, rp.value)) << sc << " " << L.name;
            }
        }
    }
}

}  // namespace

// --- snapping ------------------------------------------------------------------

TEST(Loading, nearest_index_snaps_halfway_left_doubled_supports_first_and_off_beam_to_n) {
    const Family f = continuous({1.0, 1.0}, {1.0, 1.0}, {10.0, 10.0}, 1.0, Kind::moment);
    const Loading ld = make(f, {}, {});
    const std::size_t n = f.position.size();
    ASSERT_EQ(n, 22u);
    ASSERT_EQ(f.position[10], f.position[11]);  // the middle support, listed twice
    EXPECT_EQ(ld.nearestIndex(3.5), 3u);
    EXPECT_EQ(ld.nearestIndex(10.0), 10u);
    EXPECT_EQ(ld.nearestIndex(10.4), 10u);
    EXPECT_EQ(ld.nearestIndex(10.6), 12u);
    EXPECT_EQ(ld.nearestIndex(-1e-300), n);
    EXPECT_EQ(ld.nearestIndex(20.000000000000004), n);
    EXPECT_EQ(ld.nearestIndex(20.0), n - 1);
    EXPECT_EQ(ld.nearestIndex(kNaN), 0u);  // every distance is NaN: the scan stays on point 0
}

// The bisection must give the scan's index everywhere, including where distances
// round alike and on grids it cannot bisect (those are scanned).
TEST(Loading, grid_snap_returns_exactly_the_scan_index) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    std::vector<Vec> grids = {
        {0.0},
        {0.0, 0.0},
        {1e-300, 2e-300, 64.00000000000001},  // distances from x = 1 to the first two round alike
        {-0.0, 0.0, 0.0, 1.0},
        {3.0, 1.0, 2.0},   // not ascending
        {0.0, kNaN, 2.0},  // not finite
    };
    for (int g = 0; g < 40; ++g) {
        Vec grid;
        double x = (g % 3 == 0) ? 0.0 : -5.0 * u01(rng);
        const double step = (g % 2 == 0) ? 0.1 : 0.7 * u01(rng) + 1e-3;
        for (int i = 0; i < 60; ++i) {
            grid.push_back(x);
            if (u01(rng) < 0.1)
                grid.push_back(x);  // a doubled support
            x = x + step;
        }
        grids.push_back(grid);
    }
    for (const Vec& grid : grids) {
        const GridSnap snap(grid);
        std::vector<double> probes = {kNaN, INFINITY, -INFINITY, -0.0, 0.0};
        for (std::size_t i = 0; i < grid.size(); ++i) {
            probes.push_back(grid[i]);
            probes.push_back(std::nextafter(grid[i], INFINITY));
            probes.push_back(std::nextafter(grid[i], -INFINITY));
            if (i + 1 < grid.size())
                probes.push_back((grid[i] + grid[i + 1]) * 0.5);
        }
        for (int k = 0; k < 300; ++k)
            probes.push_back(grid.front() - 1.0 + (grid.back() - grid.front() + 2.0) * u01(rng));
        probes.push_back(1.0);
        for (double x : probes)
            ASSERT_EQ(snap.nearest(x), scan_nearest_index(grid, x)) << "x = " << x << " grid size " << grid.size();
    }
    EXPECT_FALSE(GridSnap(grids[4]).bisects());
    EXPECT_FALSE(GridSnap(grids[5]).bisects());
    EXPECT_TRUE(GridSnap(grids[2]).bisects());
    EXPECT_EQ(GridSnap(grids[2]).nearest(1.0), 0u);  // as near as point 1 after rounding: the first wins
    EXPECT_EQ(scan_nearest_index({}, 1.0), 0u);        // an empty grid: off the beam
}

// --- one axle, one stretch ---------------------------------------------------

TEST(Loading, one_point_load_scales_the_ordinate_and_warns_past_the_row) {
    const Family f = one_row({0.0, 1.0, 2.0}, {1.0, -2.0, 4.0});
    const Loading ld = make(f, {}, {});
    EXPECT_EQ(ld.onePointLoad(2.5, 0, 0, 1), -5.0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(ld.onePointLoad(2.5, 0, 0, 3), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Alpha value exceeds the maximum defined in CURVES for span 0 and section 0. "
              "Returning 0.\n");
}

TEST(Loading, one_rectangular_load_is_the_compensated_trapezoid_integral) {
    const Family ones = one_row({0.0, 0.1, 0.2, 0.30000000000000004, 0.4}, {1.0, 1.0, 1.0, 1.0, 1.0});
    const Loading a = make(ones, {}, {});
    // A row of ones integrates to intensity x (x_end - x_begin), up to rounding.
    EXPECT_DOUBLE_EQ(a.oneRectangularLoad(3.0, 0, 0, 1, 4), 3.0 * (0.4 - 0.1));
    EXPECT_EQ(a.oneRectangularLoad(3.0, 0, 0, 2, 2), 0.0);

    // Terms ((y1 + y0) (x1 - x0)) 0.5 summed with the rounding error carried aside.
    const Family ramp = one_row({0.0, 0.1, 0.2, 0.30000000000000004}, {0.3, 1e16, -1e16, 0.7});
    const Loading b = make(ramp, {}, {});
    double s = 0.0, c = 0.0;
    for (int g = 0; g < 3; ++g) {
        const double term = ((ramp.curves[0][0][g + 1] + ramp.curves[0][0][g]) *
                             (ramp.position[g + 1] - ramp.position[g])) * 0.5;
        const double t = s + term;
        c = c + ((s - t) + term);
        s = t;
    }
    EXPECT_EQ(b.oneRectangularLoad(-2.0, 0, 0, 0, 3), (c + s) * -2.0);
}

// --- single-load sweeps --------------------------------------------------------

TEST(Loading, a_single_axle_sweep_keeps_the_first_of_equal_magnitudes) {
    // Totals -5, 5, 0 at the three references: the first wins, with its sign.
    const Loading ld = make(one_row({0.0, 1.0, 2.0}, {-5.0, 5.0, 0.0}), {}, {});
    const Position1D r = ld.pluralPointLoad({1.0}, {0.0}, 0, 0);
    EXPECT_EQ(r.max_position, 0u);
    EXPECT_EQ(r.value, -5.0);

    // An axle past the end of the beam adds nothing: the last references give 0.0.
    const Loading ones = make(one_row({0.0, 1.0, 2.0, 3.0}, {0.0, 0.0, 0.0, 1.0}), {}, {});
    EXPECT_EQ(ones.pluralPointLoad({1.0}, {2.0}, 0, 0).max_position, 1u);
    EXPECT_EQ(ones.pluralPointLoad({1.0}, {3.5}, 0, 0).value, 0.0);
}

TEST(Loading, an_axle_on_a_doubled_support_reads_its_first_listing) {
    // Row values differ at the two listings of the support (grid points 2 and 3);
    // a reference at the second listing still snaps to the first.
    Family f{{{{0.0, 1.0, 7.0, -9.0, 1.0, 0.0}}}, {0.0, 5.0, 10.0, 10.0, 15.0, 20.0}, {{0.0}}, {20.0}};
    const Loading ld = make(f, {}, {});
    EXPECT_EQ(ld.pluralPointLoad({1.0}, {0.0}, 0, 0).value, 7.0);
    const CombineLoadPosition c = make(f, {{{1.0}, {0.0}, "P"}}, {}).combinedLoadAt(0, 0);
    EXPECT_EQ(c.max_position, 2u);
    EXPECT_EQ(c.value, 7.0);
}

TEST(Loading, stretch_sweeps_one_interval_and_off_beam) {
    const Loading ld = make(one_row({0.0, 1.0, 2.0, 3.0}, {0.0, 2.0, 4.0, 6.0}), {}, {});
    // A stretch one interval long contributes that interval's trapezoid: (6 + 4) / 2 at r = 2.
    const Position1D one = ld.pluralRectangularLoad({1.0}, {0.0, 1.0}, 0, 0);
    EXPECT_EQ(one.max_position, 2u);
    EXPECT_EQ(one.value, 5.0);
    // Wholly off the beam at every reference: nothing.
    const Position1D off = ld.pluralRectangularLoad({1.0}, {10.0, 1.0}, 0, 0);
    EXPECT_EQ(off.max_position, 0u);
    EXPECT_EQ(off.value, 0.0);
    // Shorter than half a spacing: both ends snap to the same point, nothing is integrated.
    EXPECT_EQ(ld.pluralRectangularLoad({1.0}, {0.0, 0.4}, 0, 0).value, 0.0);
}

// --- closed forms on a simply supported span ----------------------------------

// Span L = 10: one axle P gives its largest moment P L / 4 at mid-span; a uniform
// load q over the whole span gives q L^2 / 8 there; the two standing together
// (the axle L/2 ahead of the stretch start) give the sum at the same reference.
TEST(Loading, simply_supported_span_closed_forms) {
    const double L = 10.0, P = 50.0, q = 12.0;
    const Family f = simple_span(L, 0.5);
    const std::vector<load> pts = {{{P}, {L / 2}, "P"}};
    const std::vector<load> dis = {{{q}, {0.0, L}, "q"}};
    const Loading ld = make(f, pts, dis);
    const std::size_t mid = 10;
    ASSERT_EQ(f.position[mid], L / 2);

    EXPECT_EQ(ld.point_load.maximum_value, P * L / 4);
    EXPECT_EQ(ld.point_load.section, mid);
    EXPECT_EQ(ld.point_load.load.at("P").at("alpha"), 0.0);  // reference 0 puts the axle at mid-span
    EXPECT_EQ(ld.point_load.load.at("P").at("Position"), 0.0);
    EXPECT_EQ(ld.point_load.position, 0.0);

    EXPECT_DOUBLE_EQ(ld.rectangular_load.maximum_value, q * L * L / 8);
    EXPECT_EQ(ld.rectangular_load.section, mid);

    EXPECT_DOUBLE_EQ(ld.combined_load.maximum_value, P * L / 4 + q * L * L / 8);
    EXPECT_EQ(ld.combined_load.section, mid);
    EXPECT_EQ(ld.combined_load.position, 0.0);
    const Detail& d = ld.combined_load.load;
    EXPECT_EQ(d.at("P").at("50 1") + d.at("q").at("12 1"), ld.combined_load.maximum_value);
    EXPECT_EQ(d.at("P").at("Position"), L / 2);
    EXPECT_EQ(d.at("q").at("Position"), 0.0);
}

// --- the combined load ---------------------------------------------------------

TEST(Loading, combined_details_carry_axle_keys_and_the_first_axle_position) {
    const Family f = one_row({0.0, 1.0, 2.0, 3.0, 4.0}, {0.0, 1.0, 2.0, 1.0, 0.0});
    const Loading none = make(f, {}, {});
    const CombineLoadPosition empty = none.combinedLoadAt(0, 0);
    EXPECT_EQ(empty.max_position, 0u);
    EXPECT_EQ(empty.position, 0.0);
    EXPECT_EQ(empty.value, 0.0);
    EXPECT_TRUE(empty.addition.empty());

    const std::vector<load> pts = {
        {{10.0, 20.0}, {1.0, 2.0}, "A"},
        {{1.0, 7.9, 12.7}, {0.0, 0.0, 0.0}, "Keys"},
        {{-0.5}, {0.0}, "Shared"},
        {{3.0, 4.0}, {50.0, 1.0}, "Far"},
        {{}, {0.5}, "Bare"},
    };
    const std::vector<load> dis = {{{4.5}, {0.0, 3.0}, "B"}, {{-5.2}, {0.0, 1.0}, "Shared"}};
    const Loading ld = make(f, pts, dis);
    const CombineLoadPosition c = ld.combinedLoadAt(0, 0);
    const double p = c.position;
    const Detail& d = c.addition;
    ASSERT_EQ(d.size(), 6u);  // A, B, Bare, Far, Keys, Shared: one entry per name
    EXPECT_EQ(d.at("A").size(), 3u);
    EXPECT_TRUE(d.at("A").count("10 1") && d.at("A").count("20 2"));
    EXPECT_EQ(d.at("A").at("Position"), p + 1.0);
    EXPECT_TRUE(d.at("Keys").count("1 1") && d.at("Keys").count("7 2") && d.at("Keys").count("12 3"));
    EXPECT_TRUE(d.at("B").count("4 1"));
    EXPECT_EQ(d.at("B").at("Position"), p);
    // The distributed "Shared" load, processed after the point one, is the one kept.
    EXPECT_EQ(d.at("Shared").size(), 2u);
    EXPECT_TRUE(d.at("Shared").count("-5 1"));
    // Off the beam at every reference: 0.0 under each key, Position still given.
    EXPECT_EQ(d.at("Far").at("3 1"), 0.0);
    EXPECT_EQ(d.at("Far").at("4 2"), 0.0);
    EXPECT_EQ(d.at("Far").at("Position"), p + 50.0);
    EXPECT_EQ(d.at("Bare"), (std::map<std::string, double>{{"Position", p + 0.5}}));

    // The point "Shared" load still counts in the total; its key would be "0 1".
    const CombineLoadPosition alone = make(f, {pts[2]}, {}).combinedLoadAt(0, 0);
    EXPECT_TRUE(alone.addition.at("Shared").count("0 1"));
    EXPECT_EQ(alone.value, -1.0);
}

// --- the envelopes ---------------------------------------------------------------

TEST(Loading, envelopes_without_loads_of_a_kind_stay_default) {
    const Family f = simple_span(6.0, 1.0);
    const Loading ld = make(f, {}, {{{2.0}, {0.0, 2.0}, "q"}});
    EXPECT_EQ(ld.point_load.maximum_value, 0.0);
    EXPECT_EQ(ld.point_load.span, 0u);
    EXPECT_EQ(ld.point_load.section, 0u);
    EXPECT_TRUE(ld.point_load.load.empty());
    EXPECT_NE(ld.rectangular_load.maximum_value, 0.0);
    EXPECT_EQ(ld.rectangular_load.position, 0.0);
    // Only spans, point_loads and distrib_loads are set of the Configuration part.
    EXPECT_EQ(ld.steps, 1.0);
    EXPECT_TRUE(ld.inertie.empty() && ld.young_module.empty());
}

TEST(Loading, zero_length_spans_are_skipped_but_kept_in_spans) {
    Family f = continuous({1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, {10.0, 0.0, 10.0}, 2.0, Kind::moment);
    ASSERT_EQ(f.curves.size(), 2u);
    const Loading ld = make(f, {{{1.0}, {0.0}, "P"}}, {});
    EXPECT_EQ(ld.spans, (Vec{10.0, 0.0, 10.0}));
    EXPECT_LT(ld.point_load.span, 2u);
}

TEST(Loading, two_point_loads_of_one_name_both_count_and_the_last_is_detailed) {
    const Family f = simple_span(8.0, 1.0);
    const load a{{10.0}, {0.0}, "Same"}, b{{1.0}, {0.0}, "Same"};
    const Loading both = make(f, {a, b}, {});
    EXPECT_EQ(both.point_load.maximum_value, 10.0 * 2.0 + 1.0 * 2.0);  // 8 / 4 = 2 at mid-span
    EXPECT_EQ(both.point_load.load.size(), 1u);
    EXPECT_EQ(both.point_load.load.at("Same").at("value"), 2.0);
}

TEST(Loading, the_critical_section_of_each_envelope_span_reproduces_that_envelope) {
    const Family f = continuous({1.0, 2.0, 1.0}, {1.0, 1.0, 3.0}, {5.0, 7.0, 4.0}, 0.5, Kind::moment);
    const Loading ld = make(f, awkward_point_loads(), awkward_distrib_loads());
    const auto pt = ld.computeCriticalSection(ld.point_load.span);
    expect_same_delivery(pt.point, ld.point_load, "point");
    const auto re = ld.computeCriticalSection(ld.rectangular_load.span);
    expect_same_delivery(re.rect, ld.rectangular_load, "rect");
    const auto co = ld.computeCriticalSection(ld.combined_load.span);
    expect_same_delivery(co.combined, ld.combined_load, "combined");
    EXPECT_EQ(co.point.span, ld.combined_load.span);
}

// The fast path against the reference procedures, bit for bit, on a small
// multi-span beam (with a zero-length span) in all four families, and on a short
// span whose grid accumulates rounding.
TEST(Loading, matches_the_reference_procedures_bit_for_bit) {
    const auto pts = awkward_point_loads();
    const auto dis = awkward_distrib_loads();
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::moment, "moment"}, {Kind::deflection, "deflection"}, {Kind::rotation, "rotation"},
        {Kind::shear, "shear"}};
    for (const auto& [kind, name] : kinds)
        expect_matches_literal(
            continuous({1.0, 1.0, 2.0, 1.0}, {1.0, 1.0, 1.0, 2.0}, {3.0, 0.0, 4.2, 2.4}, 0.3, kind), pts, dis,
            name);
    expect_matches_literal(simple_span(2.0, 0.1), pts, dis, "simple");
    expect_matches_literal(simple_span(2.0, 0.1), pts, {}, "simple, point loads only");
    expect_matches_literal(simple_span(2.0, 0.1), {}, dis, "simple, distributed loads only");
}

// The loads the section sweeps read as runs of constant index shift, and the
// combined totals that start from the first point load's own: a truck longer than
// the beam (every reference point has axles off it), the same truck alone on a
// symmetric beam (equal extremes in mirrored spans and sections, sections on the
// interior supports), and a first load that never reaches the beam, whose totals
// of zeros the combined sum starts from.
TEST(Loading, single_and_overlong_trucks_match_the_reference_procedures_bit_for_bit) {
    const load truck{{80.0, 80.0, 120.0, 120.0, 60.0, 60.0}, {0.0, 1.2, 6.0, 1.5, 4.0, 1.2}, "Camion"};
    const load lost{{5.0, -3.0}, {1e6, 1.0}, "Lost"};
    const std::vector<load> tail = {{{12.0}, {0.0, 4.0}, "UDL"}};
    const Family sym = continuous({1.0, 1.0}, {1.0, 1.0}, {6.0, 6.0}, 0.5, Kind::moment);
    expect_matches_literal(simple_span(2.0, 0.1), {truck}, {}, "truck longer than a one-span grid");
    expect_matches_literal(sym, {truck}, {}, "truck alone on a symmetric beam");
    expect_matches_literal(sym, {{{1.0}, {0.0}, "P"}}, {}, "one axle on a symmetric beam");
    expect_matches_literal(continuous({1.0, 1.0}, {1.0, 1.0}, {6.0, 6.0}, 0.5, Kind::shear), {truck}, tail,
                           "truck and a stretch on the shear family");
    expect_matches_literal(sym, {lost, truck}, tail, "first load never on the beam");
}

// The critical sections start from what the construction swept only while the
// load lists are unchanged: rewritten lists are swept again, also one that differs
// only in the sign of a zero intensity (its combined share is -0.0, not 0.0).
TEST(Loading, critical_sections_follow_load_lists_rewritten_after_construction) {
    const Family f = continuous({1.0, 1.0, 2.0}, {1.0, 1.0, 1.0}, {3.0, 4.2, 2.4}, 0.3, Kind::moment);
    std::vector<load> built = awkward_point_loads();
    built.push_back({{0.0}, {0.0}, "Zero"});
    std::vector<load> flipped = built;
    flipped.back().intensity[0] = -0.0;
    Loading got = make(f, built, awkward_distrib_loads());
    literal::Loading ref = make_literal(f, built, awkward_distrib_loads());
    const std::vector<load> pts = {{{-7.0, 3.0}, {0.5, 2.0}, "New"}};
    const std::vector<load> dis = {{{-4.0}, {0.0, 1.0}, "UDL"}};
    const std::pair<std::vector<load>, std::vector<load>> rewrites[] = {
        {pts, awkward_distrib_loads()}, {built, dis}, {{}, {}}, {flipped, awkward_distrib_loads()},
        {built, awkward_distrib_loads()}};
    for (const auto& [p, d] : rewrites) {
        got.point_loads = ref.point_loads = p;
        got.distrib_loads = ref.distrib_loads = d;
        for (std::size_t s = 0; s < f.curves.size(); ++s) {
            const std::string at = "span " + std::to_string(s) + " with " + std::to_string(p.size()) + "+" +
                                   std::to_string(d.size()) + " loads";
            const auto g = got.computeCriticalSection(s);
            const auto r = ref.computeCriticalSection(s);
            expect_same_delivery(g.point, r.point, at + " point");
            expect_same_delivery(g.rect, r.rect, at + " rect");
            expect_same_delivery(g.combined, r.combined, at + " combined");
        }
    }
}

// Rows shorter than the grid: axles beyond a row draw the warning, and the fast
// path prints the same lines in the same order (its distributed stretches stay
// within the rows here).
TEST(Loading, warnings_of_short_rows_come_out_as_the_reference_prints_them) {
    Family f = continuous({1.0, 1.0}, {1.0, 1.0}, {3.0, 2.0}, 0.5, Kind::moment);
    for (VV& span : f.curves)
        for (Vec& row : span)
            row.resize(row.size() - 3);
    const std::vector<load> pts = {{{5.0, 2.0}, {0.0, 1.0}, "P"}, {{1.0}, {0.5}, "Q"}};
    const std::vector<load> dis = {{{3.0}, {-3.0, 1.0}, "Behind"}};
    expect_matches_literal(f, pts, dis, "short rows");

    testing::internal::CaptureStdout();
    make(f, pts, dis);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: Alpha value exceeds the maximum defined in CURVES for span 1 and section 4. "
                       "Returning 0.\n"),
              std::string::npos);
}

// --- refusals and failures -------------------------------------------------------

TEST(Loading, arguments_outside_the_data_are_refused_by_name) {
    const Family f = one_row({0.0, 1.0, 2.0}, {1.0, 2.0, 3.0});
    const Loading ld = make(f, {}, {});
    using Call = std::function<void()>;
    struct Case {
        const char* id;
        Call call;
        bool out_of_range;
        const char* prefix;
    };
    const Case cases[] = {
        {"one_point_span", [&] { ld.onePointLoad(1.0, 1, 0, 0); }, true, "Loading::onePointLoad: "},
        {"one_point_section", [&] { ld.onePointLoad(1.0, 0, 1, 0); }, true, "Loading::onePointLoad: "},
        {"rect_span", [&] { ld.oneRectangularLoad(1.0, 2, 0, 0, 1); }, true, "Loading::oneRectangularLoad: "},
        {"rect_begin_after_end", [&] { ld.oneRectangularLoad(1.0, 0, 0, 2, 1); }, true,
         "Loading::oneRectangularLoad: "},
        {"rect_end_off_grid", [&] { ld.oneRectangularLoad(1.0, 0, 0, 0, 3); }, true,
         "Loading::oneRectangularLoad: "},
        {"plural_point_section", [&] { ld.pluralPointLoad({1.0}, {0.0}, 0, 5); }, true,
         "Loading::pluralPointLoad: "},
        {"plural_point_short_length", [&] { ld.pluralPointLoad({1.0, 2.0}, {0.0}, 0, 0); }, false,
         "Loading::pluralPointLoad: "},
        {"plural_point_no_length", [&] { ld.pluralPointLoad({}, {}, 0, 0); }, false, "Loading::pluralPointLoad: "},
        {"plural_rect_short_length", [&] { ld.pluralRectangularLoad({1.0}, {0.0}, 0, 0); }, false,
         "Loading::pluralRectangularLoad: "},
        {"plural_rect_span", [&] { ld.pluralRectangularLoad({1.0}, {0.0, 1.0}, 3, 0); }, true,
         "Loading::pluralRectangularLoad: "},
        {"combined_section", [&] { ld.combinedLoadAt(0, 1); }, true, "Loading::combinedLoadAt: "},
        {"critical_span", [&] { ld.computeCriticalSection(1); }, true, "Loading::computeCriticalSection: "},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.id << ": no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.out_of_range) << c.id << ": " << e.what();
            EXPECT_TRUE(expect::starts_with(e.what(), c.prefix)) << c.id << ": " << e.what();
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.out_of_range) << c.id << ": " << e.what();
            EXPECT_TRUE(expect::starts_with(e.what(), c.prefix)) << c.id << ": " << e.what();
        }
    }
    // The row is shorter than the grid here: end within the grid, beyond the row.
    const Loading shorter = make({{{{1.0, 2.0}}}, {0.0, 1.0, 2.0}, {{0.0}}, {2.0}}, {}, {});
    EXPECT_TRUE(expect::throws_with_prefix([&] { shorter.oneRectangularLoad(1.0, 0, 0, 0, 2); },
                                           "Loading::oneRectangularLoad: "));
}

TEST(Loading, inputs_that_do_not_fit_together_are_refused_at_construction) {
    const Family f = continuous({1.0, 1.0}, {1.0, 1.0}, {2.0, 2.0}, 1.0, Kind::moment);
    const std::string who = "Loading::Loading: ";
    auto expect_refused = [&](const char* id, const Family& g, const std::vector<load>& pts,
                              const std::vector<load>& dis) {
        EXPECT_THROW(make(g, pts, dis), std::invalid_argument) << id;
        EXPECT_TRUE(expect::throws_with_prefix([&] { make(g, pts, dis); }, who)) << id;
    };
    Family fewer_spans = f;
    fewer_spans.curves.pop_back();
    expect_refused("curves_without_a_span", fewer_spans, {}, {});
    Family fewer_lists = f;
    fewer_lists.span_node_positions.pop_back();
    expect_refused("sections_without_a_span", fewer_lists, {}, {});
    Family fewer_rows = f;
    fewer_rows.curves[1].pop_back();
    expect_refused("span_without_a_section_row", fewer_rows, {}, {});
    Family short_row = f;
    short_row.curves[1][2].pop_back();
    expect_refused("row_shorter_than_a_stretch", short_row, {}, {{{1.0}, {0.0, 1.0}, "q"}});
    expect_refused("point_load_too_short", f, {{{1.0, 2.0}, {0.0}, "P"}}, {});
    expect_refused("distributed_load_too_short", f, {}, {{{1.0, 2.0}, {0.0, 1.0}, "q"}});
    expect_refused("load_without_length", f, {}, {{{}, {}, "q"}});

    // A short row under point loads only is no error: the axles beyond it warn.
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(make(short_row, {{{1.0}, {0.0}, "P"}}, {}));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning: Alpha value exceeds"), std::string::npos);
}

TEST(Loading, a_beam_without_spans_sections_or_grid_ends_in_the_search_failure) {
    EXPECT_TRUE(expect::throws_with_prefix([] { Loading({}, {}, {}, {}, {}, {}); }, kIndiceOf));
    EXPECT_TRUE(expect::throws_with_prefix(
        [] { Loading({}, {0.0, 1.0}, {}, {0.0}, {{{1.0}, {0.0}, "P"}}, {}); }, kIndiceOf));
    EXPECT_TRUE(expect::throws_with_prefix([] { Loading({{}}, {0.0, 1.0}, {{}}, {1.0}, {}, {}); }, kIndiceOf));
    EXPECT_TRUE(expect::throws_with_prefix(
        [] { Loading({{{}}}, {}, {{0.0}}, {1.0}, {{{1.0}, {0.0}, "P"}}, {}); }, kIndiceOf));
    // A NaN ordinate, which in first place would make the extreme NaN, is refused before the search.
    const Family nan_row = one_row({0.0, 1.0}, {kNaN, 1.0});
    EXPECT_TRUE(expect::throws_with_prefix([&] { make(nan_row, {{{1.0}, {0.0}, "P"}}, {}); },
                                           "Loading::Loading: curves[0][0][0] vaut nan ;"));
}
