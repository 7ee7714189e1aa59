/*
 * Checks the plain record types: the order of their fields, the values a default-built record
 * holds, how a load_delivery behaves when copied and moved, and the key order of the std::map used
 * for per-load details.
 */
#include "Sondravex/Records.h"

#include <gtest/gtest.h>

#include <utility>

// Designated initialisers only compile when the fields are named in declaration
// order, so these also pin the field order the exports and dictionaries rely on.
TEST(Records, fields_in_declared_order) {
    const load l{.intensity = {1.0}, .length = {0.0, 2.0}, .name = "P"};
    // The load member is keyed by load name, each entry holding named numbers, as the record in
    // the move test shows.
    const load_delivery d{.load = {}, .span = 1, .section = 2, .maximum_value = 3.0, .position = 4.0};
    const Position1D p1{.max_position = 5, .value = 6.0};
    const Position2D p2{.i = 1, .j = 2, .val = 3.0};
    const Position3D p3{.i = 1, .j = 2, .k = 3, .val = 4.0};
    const CombineLoadPosition c{.max_position = 1, .position = 2.0, .value = 3.0, .addition = {}};
    EXPECT_EQ(l.length.size(), 2u);
    EXPECT_EQ(d.section, 2u);
    EXPECT_EQ(p1.max_position, 5u);
    EXPECT_EQ(p2.j, 2u);
    EXPECT_EQ(p3.k, 3u);
    EXPECT_EQ(c.value, 3.0);
}

TEST(Records, default_built_records_hold_zeros_and_empty_containers) {
    const load l;
    EXPECT_TRUE(l.intensity.empty());
    EXPECT_TRUE(l.length.empty());
    EXPECT_TRUE(l.name.empty());

    const load_delivery d;
    EXPECT_TRUE(d.load.empty());
    EXPECT_EQ(d.span, 0u);
    EXPECT_EQ(d.section, 0u);
    EXPECT_EQ(d.maximum_value, 0.0);
    EXPECT_EQ(d.position, 0.0);

    const Position1D p1;
    EXPECT_EQ(p1.max_position, 0u);
    EXPECT_EQ(p1.value, 0.0);
    const Position2D p2;
    EXPECT_EQ(p2.i + p2.j, 0u);
    EXPECT_EQ(p2.val, 0.0);
    const Position3D p3;
    EXPECT_EQ(p3.i + p3.j + p3.k, 0u);
    EXPECT_EQ(p3.val, 0.0);
    const CombineLoadPosition c;
    EXPECT_EQ(c.max_position, 0u);
    EXPECT_EQ(c.position, 0.0);
    EXPECT_EQ(c.value, 0.0);
    EXPECT_TRUE(c.addition.empty());
}

TEST(Records, moving_a_load_delivery_moves_the_map_and_copies_the_numbers) {
    load_delivery a{.load = {{"P", {{"value", 1.0}}}}, .span = 2, .section = 3, .maximum_value = -4.0,
                    .position = 5.0};
    const load_delivery copy = a;
    EXPECT_EQ(copy.load, a.load);

    // After the move the keyed details belong to b, while span, section, maximum_value and
    // position keep their values in a, since moving plain numbers copies them.
    const load_delivery b = std::move(a);
    EXPECT_EQ(b.load.at("P").at("value"), 1.0);
    EXPECT_TRUE(a.load.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the contract
    EXPECT_EQ(a.span, 2u);
    EXPECT_EQ(a.section, 3u);
    EXPECT_EQ(a.maximum_value, -4.0);
    EXPECT_EQ(a.position, 5.0);
}

TEST(Records, detail_maps_iterate_keys_bytewise) {
    // "Position" sorts before "alpha" and "value": upper case first.
    const std::map<std::string, double> d{{"value", 1.0}, {"alpha", 2.0}, {"Position", 3.0}};
    auto it = d.begin();
    // std::string compares char by char, and in ASCII 'P' is 80 and 'a' is 97, so the capitalised
    // key comes first.
    EXPECT_EQ((it++)->first, "Position");
    EXPECT_EQ((it++)->first, "alpha");
    EXPECT_EQ(it->first, "value");
}
