/*
 * Tests the argument checks for beam construction, loading, configuration and memory use. Each
 * refused input must fail with a message that names the function, the argument and its index, and
 * the caller's vectors must come back unchanged. A parameterised suite passes each bad beam to the
 * Hyperstatique constructor and compares the message prefix. Other tests check the memory
 * estimates, the refusal of oversized grids before anything is allocated, the address-space limit,
 * the non-finite scan at any nesting depth, and the Loading and Configuration entry points. The
 * address-space test lowers RLIMIT_AS for a moment and restores it before its expectations run.
 */
#include "Sondravex/InputChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "Sondravex/Configuration.h"
#include "Sondravex/Hyperstatique.h"
#include "Sondravex/Isostatique.h"
#include "Sondravex/Loading.h"
#include "expect.h"

namespace {

using Vec = std::vector<double>;
using expect::kInf;
using expect::kNaN;
using expect::throws_with_prefix;

struct BeamCase {
    const char* name;
    Vec E, I, L;
    double steps;
    const char* prefix;
};

class InputChecksBeam : public testing::TestWithParam<BeamCase> {};

const char* const kHyper = "Hyperstatique::Hyperstatique: ";

}  // namespace

// Each refusal names the argument and the span, before any list is changed.
TEST_P(InputChecksBeam, refuses_beam_data_that_would_give_nan_or_infinity) {
    const BeamCase& c = GetParam();
    // The constructor gets copies, so the size checks below can compare the lists after the throw
    // with the case's own vectors.
    Vec E = c.E, I = c.I, L = c.L;
    // The object is built inside the lambda, so it exists only if construction succeeds; the throw
    // and the prefix are checked there.
    EXPECT_TRUE(throws_with_prefix([&] { Hyperstatique h(E, I, L, c.steps); }, c.prefix));
    EXPECT_EQ(L.size(), c.L.size());
    EXPECT_EQ(E.size(), c.E.size());
}

// E = 1e200 and I = 1e200 are each finite, but their product overflows to inf; 1e-200 squared
// underflows to 0. So the product is checked on its own. A zero-length span is accepted as a
// support, yet it still needs a positive I. Two zero-length spans in a row are refused wherever
// they occur. The last four cases let the span's grid reservation fail first: L is NaN or
// infinite, -10/1 = -10 is below -3, or the step is 0. Even with E = 0 the grid message wins.
INSTANTIATE_TEST_SUITE_P(
    InputChecks, InputChecksBeam,
    testing::Values(
        BeamCase{"zero_E", {1, 0}, {1, 1}, {10, 10}, 5, "Hyperstatique::Hyperstatique: E[1] vaut 0 ;"},
        BeamCase{"negative_E", {-1, 1}, {1, 1}, {10, 10}, 5, "Hyperstatique::Hyperstatique: E[0] vaut -1 ;"},
        BeamCase{"nan_E", {kNaN}, {1}, {10}, 5, "Hyperstatique::Hyperstatique: E[0] vaut nan ;"},
        BeamCase{"infinite_I", {1, 1}, {1, kInf}, {10, 10}, 5, "Hyperstatique::Hyperstatique: I[1] vaut inf ;"},
        BeamCase{"zero_I_on_a_zero_length_span", {1, 1, 1}, {1, 0, 1}, {10, 0, 10}, 5,
                 "Hyperstatique::Hyperstatique: I[1] vaut 0 ;"},
        BeamCase{"EI_overflows", {1e200}, {1e200}, {10}, 5, "Hyperstatique::Hyperstatique: E[0]·I[0] vaut inf"},
        BeamCase{"EI_underflows", {1e-200}, {1e-200}, {10}, 5, "Hyperstatique::Hyperstatique: E[0]·I[0] vaut 0"},
        BeamCase{"negative_L", {1, 1}, {1, 1}, {10, -1}, 5, "Hyperstatique::Hyperstatique: L[1] vaut -1 ;"},
        BeamCase{"two_zero_spans_at_the_start", {1, 1, 1}, {1, 1, 1}, {0, 0, 10}, 5,
                 "Hyperstatique::Hyperstatique: L[0] et L[1] valent 0.0"},
        BeamCase{"two_zero_spans_inside", {1, 1, 1, 1}, {1, 1, 1, 1}, {10, 0, 0, 10}, 5,
                 "Hyperstatique::Hyperstatique: L[1] et L[2] valent 0.0"},
        // Where a span's own constructor refuses L and steps, its message stands.
        BeamCase{"nan_L_keeps_its_message", {1, 1}, {1, 1}, {10, kNaN}, 5, "vector too long"},
        BeamCase{"infinite_L_keeps_its_message", {1}, {1}, {kInf}, 5, "vector too long"},
        BeamCase{"L_over_steps_below_minus_3_keeps_its_message", {1}, {1}, {-10}, 1, "vector too long"},
        BeamCase{"zero_steps_before_a_bad_E_keeps_its_message", {0}, {1}, {10}, 0, "vector too long"}),
    [](const testing::TestParamInfo<BeamCase>& info) { return std::string(info.param.name); });

// Both an empty span list and a single zero-length span must still build.
TEST(InputChecks, valid_degenerate_beams_still_build) {
    // One zero-length span is a built-in support, at an end or inside; a
    // simply supported span of length 0 keeps its single node.
    for (Vec L : {Vec{0, 10}, Vec{10, 0, 10}, Vec{10, 0}, Vec{0}, Vec{}}) {
        // Unit E and I, one per span, so only L varies between the shapes.
        Vec E(L.size(), 1.0), I(L.size(), 1.0);
        EXPECT_NO_THROW(Hyperstatique(E, I, L, 5));
    }
    // E = 1, I = 1, L = 0, step 1: the grid holds the single node 0.
    const Isostatique zero_length(1, 1, 0, 1);
    EXPECT_EQ(zero_length.node_positions, Vec{0.0});
}

TEST(InputChecks, simply_supported_span_refuses_E_and_I_but_keeps_the_grid_refusals) {
    EXPECT_TRUE(throws_with_prefix([] { Isostatique(kInf, 1, 10, 1); }, "Isostatique::Isostatique: E vaut inf ;"));
    EXPECT_TRUE(throws_with_prefix([] { Isostatique(1, -2, 10, 1); }, "Isostatique::Isostatique: I vaut -2 ;"));
    // E = 0 and step 0: the grid reservation fails before E is examined, so the message is the
    // length error.
    EXPECT_TRUE(throws_with_prefix([] { Isostatique(0, 1, 10, 0); }, "vector too long"));
    // L = 1 and step -1 give the quotient -1, which lies in (-3, 0). The step refusal comes before
    // the E = 0 refusal.
    EXPECT_TRUE(throws_with_prefix([] { Isostatique(0, 1, 1, -1); }, "Isostatique::Isostatique: le pas"));
}

TEST(InputChecks, memory_estimate_of_a_small_beam) {
    // Two spans of 10 at steps 5 reserve 4 nodes each (trunc(10/5) + 2): T = 8.
    // Per span 5*16 + 7*4 = 108 doubles; shear abscissae 8*9, support tables 4*3*8.
    EXPECT_EQ(span_node_bound(10, 5), 4.0);
    // Only the two 10 m spans add the 108-double term; 8 × (216 + 72 + 96) = 3072 bytes.
    EXPECT_EQ(beam_bytes({10, 0, 10}, 5), 8.0 * (2 * 108 + 72 + 96));
    EXPECT_EQ(family_bytes({10, 0, 10}, 5), 8.0 * 8 * 9);
    // Three arrays of 4 nodes each: 8 × 12 = 96 bytes.
    EXPECT_EQ(span_bytes(10, 5), 8.0 * 3 * 4);
    // A span its own constructor refuses ends the estimate: nothing past it is built.
    EXPECT_EQ(span_node_bound(10, 0), -1.0);
    // The NaN third span stops the sum after two spans, so the shear-abscissa and support terms
    // are not added either.
    EXPECT_EQ(beam_bytes({10, 10, kNaN, 10}, 5), 8.0 * 2 * 108);
}

TEST(InputChecks, memory_refusal_names_the_size_and_allocates_nothing) {
    // The room must be positive and no larger than physical memory. Half of it passes and twice it
    // throws std::bad_alloc.
    const double room = memory_bound().bytes;
    EXPECT_GT(room, 0.0);
    EXPECT_LE(room, physical_memory_bytes());
    EXPECT_NO_THROW(require_memory("f", room / 2, "x"));
    EXPECT_THROW(require_memory("f", room * 2, "x"), std::bad_alloc);
    // The gigabytes here are decimal, shown with one decimal place: 4e15 / 1e9 = 4000000.0 Go,
    // followed by the exact byte count.
    EXPECT_TRUE(throws_with_prefix([] { require_memory("f", 4e15, "x"); },
                                   "f: mémoire insuffisante : il faudrait 4000000.0 Go [4000000000000000 octets] pour x,"));

    // Three 10 m spans at 0.1 mm need terabytes: refused at once, before any
    // span is built and with the lists untouched.
    Vec E(3, 210e9), I(3, 1e-6), L(3, 10.0);
    // The refusal must take less than 0.1 s, which it can only do if no table is allocated first.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(throws_with_prefix([&] { Hyperstatique h(E, I, L, 1e-4); },
                                   "Hyperstatique::Hyperstatique: mémoire insuffisante : il faudrait "));
    // The same refusal must also be catchable as MemoryRefusal.
    EXPECT_THROW(Hyperstatique(E, I, L, 1e-4), MemoryRefusal);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.1);
    // The list still has three spans after the refusal.
    EXPECT_EQ(L.size(), 3u);
    // A grid that itself would not fit is refused by the span on its own.
    EXPECT_THROW(Isostatique(1, 1, 1e12, 1e-3), MemoryRefusal);
}

// Under an address-space limit an allocation fails long before physical memory
// runs out, so the refusal weighs against what is left below the limit.
TEST(InputChecks, memory_refusal_names_the_address_space_limit_when_it_is_the_tightest) {
    // The current limits are saved so they can be restored after the measurement.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
    // A soft limit 1 GiB above what the process maps now leaves about 1 GiB.
    double pages = 0;
    // The first field of /proc/self/statm is the process's mapped size in pages.
    std::ifstream("/proc/self/statm") >> pages;
    rlimit lowered = saved;
    // The soft limit is set to mapped bytes + 1 GiB; the hard limit is left as it was.
    lowered.rlim_cur = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &lowered), 0);
    // All three readings are taken while the lowered limit is in force. The limit is restored
    // before any expectation runs, so later tests see the original limit.
    const double left = address_space_left_bytes();
    const MemoryBound bound = memory_bound();
    // A request of 1.5 GiB exceeds the roughly 1 GiB left under the limit.
    const std::string message = expect::message_of([] { require_memory("f", 1.5 * (1 << 30), "x"); });
    ::setrlimit(RLIMIT_AS, &saved);

    // The bound must report the address-space limit as the tightest, and its limit value must
    // equal the soft limit that was set.
    EXPECT_EQ(bound.kind, MemoryBound::Kind::address_space);
    EXPECT_EQ(bound.limit, static_cast<double>(lowered.rlim_cur));
    // What is left must lie between 0.9 and 1 GiB, which allows for memory mapped since statm was
    // read.
    EXPECT_GT(left, 0.9 * (1 << 30));
    EXPECT_LE(left, 1.0 * (1 << 30));
    // 1.5 × 2^30 = 1610612736 bytes, which is 1.61e9 and prints as 1.6 Go.
    EXPECT_TRUE(expect::starts_with(message, "f: mémoire insuffisante : il faudrait 1.6 Go [1610612736 octets] pour x, "
                                             "plus que les "))
        << message;
    EXPECT_NE(message.find(" encore libres sous la limite d'espace d'adressage du processus (RLIMIT_AS de "),
              std::string::npos)
        << message;
}

TEST(InputChecks, non_finite_scan_names_the_first_bad_value_at_any_depth) {
    // Long enough that the block scan runs over whole vectors; the culprit last.
    Vec row(1001, 1.0);
    // A run of 1001 values, with negative infinity in the last place, index 1000.
    row.back() = -kInf;
    EXPECT_TRUE(throws_with_prefix([&] { require_finite("f", "v", row); }, "f: v[1000] vaut -inf ;"));
    // The message gives one index per nesting level, [1][1][1], for the NaN in the second row of
    // the second block.
    EXPECT_TRUE(throws_with_prefix([] { require_finite("f", "c", std::vector<std::vector<Vec>>{{{0, 1}}, {{2}, {3, kNaN}}}); },
                                   "f: c[1][1][1] vaut nan ;"));
    // An empty inner vector is skipped, and the scan still reports p[2][0].
    EXPECT_TRUE(throws_with_prefix([] { require_finite("f", "p", std::vector<Vec>{{0}, {}, {kInf}}); },
                                   "f: p[2][0] vaut inf ;"));
    // For loads, the message names the field and index, then the load's name in quotes. This shows
    // the second vector is the length list.
    EXPECT_TRUE(throws_with_prefix(
        [] { require_finite("f", "point_loads", std::vector<load>{{{1}, {0}, "A"}, {{1, 2}, {0, kNaN}, "Convoi"}}); },
        "f: point_loads[1].length[1] vaut nan (charge \"Convoi\") ;"));
    // The largest doubles, the smallest subnormal and signed zeros are finite.
    EXPECT_NO_THROW(require_finite("f", "v", Vec{1.7976931348623157e308, -1.7976931348623157e308, 5e-324, -0.0}));
}

// Each call breaks exactly one argument, so each message names that argument.
TEST(InputChecks, loading_refuses_non_finite_input_before_any_work) {
    const std::vector<std::vector<Vec>> curves{{{0, 1, 0}}};
    const Vec position{0, 1, 2};
    const std::vector<Vec> nodes{{0}};
    const std::vector<load> P{{{1}, {0}, "P"}};
    EXPECT_TRUE(throws_with_prefix([&] { Loading(curves, {0, kNaN, 2}, nodes, {2}, P, {}); },
                                   "Loading::Loading: position[1] vaut nan ;"));
    EXPECT_TRUE(throws_with_prefix([&] { Loading(curves, position, {{kInf}}, {2}, P, {}); },
                                   "Loading::Loading: span_node_positions[0][0] vaut inf ;"));
    EXPECT_TRUE(throws_with_prefix([&] { Loading(curves, position, nodes, {kNaN}, P, {}); },
                                   "Loading::Loading: spans[0] vaut nan ;"));
    EXPECT_TRUE(throws_with_prefix([&] { Loading(curves, position, nodes, {2}, P, {{{kInf}, {0, 1}, "q"}}); },
                                   "Loading::Loading: distrib_loads[0].intensity[0] vaut inf (charge \"q\") ;"));

    // Built from valid data, so the single-load methods can be checked on their own arguments.
    const Loading ld(curves, position, nodes, {2}, P, {});
    EXPECT_TRUE(throws_with_prefix([&] { ld.onePointLoad(kNaN, 0, 0, 1); }, "Loading::onePointLoad: intensity vaut nan ;"));
    EXPECT_TRUE(throws_with_prefix([&] { ld.oneRectangularLoad(kInf, 0, 0, 0, 1); },
                                   "Loading::oneRectangularLoad: intensity vaut inf ;"));
    EXPECT_TRUE(throws_with_prefix([&] { ld.pluralPointLoad({1}, {kNaN}, 0, 0); },
                                   "Loading::pluralPointLoad: length[0] vaut nan ;"));
    EXPECT_TRUE(throws_with_prefix([&] { ld.pluralRectangularLoad({-kInf}, {0, 1}, 0, 0); },
                                   "Loading::pluralRectangularLoad: intensity[0] vaut -inf ;"));
}

TEST(InputChecks, configuration_refuses_non_finite_input_before_assigning_anything) {
    Configuration c;
    // A valid first load sets the values that the refused calls below must leave alone.
    c.loadFromData({10}, 0.5, {210e9}, {1e-6}, {}, {});
    EXPECT_TRUE(throws_with_prefix([&] { c.loadFromData({10}, kNaN, {1}, {1}, {}, {}); },
                                   "Configuration::loadFromData: steps vaut nan ;"));
    EXPECT_TRUE(throws_with_prefix([&] { c.loadFromData({10}, 1, {1}, {kInf}, {}, {}); },
                                   "Configuration::loadFromData: inertie[0] vaut inf ;"));
    // Neither refusal changed the step or the inertia, so all the finiteness checks run before any
    // assignment.
    EXPECT_EQ(c.steps, 0.5);
    EXPECT_EQ(c.inertie, Vec{1e-6});
    // An empty spans list is still assigned first, then refused with its own message.
    EXPECT_TRUE(throws_with_prefix([&] { c.loadFromData({}, 2, {}, {}, {}, {}); },
                                   "Configuration::loadFromData: 'spans' est vide"));
    // The step 2 was stored before the empty-span refusal, so the emptiness check comes after
    // assignment.
    EXPECT_EQ(c.steps, 2.0);
}
