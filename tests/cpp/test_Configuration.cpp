/*
 * Checks that a default Configuration has steps 1 and empty lists. Checks that loadFromData puts
 * each argument in its own field, also when the fields are fed back in. Checks that an empty spans
 * list throws only after every field has taken its new value.
 */
#include "Sondravex/Configuration.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

TEST(Configuration, default_has_unit_steps_and_empty_lists) {
    const Configuration c;
    EXPECT_EQ(c.steps, 1.0);
    EXPECT_TRUE(c.spans.empty());
    EXPECT_TRUE(c.inertie.empty());
    EXPECT_TRUE(c.young_module.empty());
    EXPECT_TRUE(c.point_loads.empty());
    EXPECT_TRUE(c.distrib_loads.empty());
}

TEST(Configuration, load_from_data_sends_each_argument_to_its_own_field) {
    Configuration c;
    const std::vector<load> pts = {load{{100.0}, {0.0}, "P"}};
    // The default-constructed load must be kept as a second entry, not dropped.
    const std::vector<load> dis = {load{{5.0}, {0.0, 2.0}, "Q"}, load{}};
    // young_module is the third argument, inertie the fourth: the reverse of the fields.
    c.loadFromData({10.0, 0.0}, 0.5, {210e9}, {1e-6}, pts, dis);
    EXPECT_EQ(c.spans, (std::vector<double>{10.0, 0.0}));
    EXPECT_EQ(c.steps, 0.5);
    EXPECT_EQ(c.young_module, std::vector<double>{210e9});
    EXPECT_EQ(c.inertie, std::vector<double>{1e-6});
    ASSERT_EQ(c.point_loads.size(), 1u);
    EXPECT_EQ(c.point_loads[0].name, "P");
    ASSERT_EQ(c.distrib_loads.size(), 2u);
    EXPECT_EQ(c.distrib_loads[0].length, (std::vector<double>{0.0, 2.0}));

    // Feeding the fields back in leaves them as they are.
    c.loadFromData(c.spans, c.steps, c.young_module, c.inertie, c.point_loads, c.distrib_loads);
    EXPECT_EQ(c.spans, (std::vector<double>{10.0, 0.0}));
    EXPECT_EQ(c.distrib_loads.size(), 2u);
}

TEST(Configuration, empty_spans_are_refused_after_every_field_is_assigned) {
    Configuration c;
    // A valid first call, so that the fields the failing call assigns can be told apart from the
    // earlier ones.
    c.loadFromData({10.0}, 1.0, {}, {}, {}, {});
    try {
        c.loadFromData({}, 2.0, {1.0}, {2.0}, {load{{1.0}, {0.0}, "P"}}, {load{}});
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        // The exact message text, including its French wording and the dash, is part of the
        // contract.
        EXPECT_EQ(std::string(e.what()),
                  "Configuration::loadFromData: 'spans' est vide — au moins une travée est requise. "
                  "Exemple attendu : spans=[10.0, 10.0] (deux travées de 10 m).");
    }
    // Even though it throws, every argument of the failing call is already in its field.
    EXPECT_TRUE(c.spans.empty());
    EXPECT_EQ(c.steps, 2.0);
    EXPECT_EQ(c.young_module, std::vector<double>{1.0});
    EXPECT_EQ(c.inertie, std::vector<double>{2.0});
    EXPECT_EQ(c.point_loads.size(), 1u);
    EXPECT_EQ(c.distrib_loads.size(), 1u);
}
