/*
 * Checks Remove_indices, which erases the listed positions from a vector of doubles in place, for
 * both int and std::size_t index lists.
 */
#include "Sondravex/RemoveIndices.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using Vec = std::vector<double>;

TEST(RemoveIndices, keeps_the_order_of_the_rest) {
    struct Case {
        std::vector<int> indices;
        Vec expected;
    };
    const Case cases[] = {
        {{1, 3}, {10, 12, 14}},
        {{3, 1}, {10, 12, 14}},         // unsorted
        {{2, 2, 2}, {10, 11, 13, 14}},  // repeated
        {{}, {10, 11, 12, 13, 14}},     // nothing to erase
        {{5, 7, -1, 0}, {11, 12, 13, 14}},  // at or past the end, or negative: ignored
        {{0, 1, 2, 3, 4}, {}},
    };
    // Each case runs twice, once with the int indices as given and once as std::size_t with the
    // negatives dropped, and both must leave the same values.
    for (const Case& c : cases) {
        Vec values{10, 11, 12, 13, 14};
        Remove_indices(values, c.indices);
        EXPECT_EQ(values, c.expected);

        Vec same{10, 11, 12, 13, 14};
        std::vector<std::size_t> unsigned_indices;
        for (int k : c.indices)
            if (k >= 0)
                unsigned_indices.push_back(static_cast<std::size_t>(k));
        Remove_indices(same, unsigned_indices);
        EXPECT_EQ(same, c.expected);
    }
}

TEST(RemoveIndices, empty_values) {
    Vec values;
    Remove_indices(values, std::vector<int>{0, 1});
    EXPECT_TRUE(values.empty());
    // Cast from -1, this index is the largest std::size_t, far past the end.
    Remove_indices(values, std::vector<std::size_t>{0, static_cast<std::size_t>(-1)});
    EXPECT_TRUE(values.empty());
}
