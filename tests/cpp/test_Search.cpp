/*
 * Checks Max_abs_value, which picks the element of largest magnitude and keeps its sign, and
 * Indice_of, which finds the first element equal to a value under == and throws
 * std::invalid_argument with a fixed message otherwise.
 */
#include "Sondravex/Search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The exact text Indice_of must put in its exception; the refusal test compares it whole.
const std::string kIndiceOfMessage =
    "Indice_of: la valeur recherchée n'existe pas dans le vecteur fourni (comparaison par égalité "
    "stricte '=='). Vérifiez qu'elle provient bien du même vecteur, sans arrondi/copie intermédiaire.";

struct MaxCase {
    const char* id;
    std::vector<double> v;
    double expected;
};

}  // namespace

TEST(Search, max_abs_value_keeps_the_first_of_equal_magnitudes_with_its_sign) {
    const MaxCase cases[] = {
        {"empty", {}, 0.0},
        {"positive_first", {2.0, -2.0}, 2.0},
        {"negative_first", {-2.0, 2.0}, -2.0},
        {"nan_inside_never_chosen", {1.0, kNaN, -4.0}, -4.0},
        {"negative_zero_first", {-0.0, 0.0}, -0.0},
        {"largest_last", {1.0, -3.0, 3.5}, 3.5},
        {"infinity", {1.0, -INFINITY, INFINITY}, -INFINITY},
    };
    for (const MaxCase& c : cases) {
        const double got = Max_abs_value(c.v);
        EXPECT_EQ(got, c.expected) << c.id;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked on its own; this is
        // what separates the negative_zero_first case from a plain zero.
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.id;
    }
    EXPECT_TRUE(std::isnan(Max_abs_value({kNaN, 5.0})));  // a NaN in first place is returned
}

TEST(Search, indice_of_finds_the_first_exactly_equal_element) {
    EXPECT_EQ(Indice_of({1.0, 2.0, 2.0}, 2.0), 1u);
    EXPECT_EQ(Indice_of({0.0}, -0.0), 0u);
    // Under == the values -0.0 and 0.0 are equal, so the first of them is the one found.
    EXPECT_EQ(Indice_of({-0.0, 0.0}, 0.0), 0u);
}

TEST(Search, indice_of_refuses_what_is_not_there) {
    // 0.1 + 0.2 is not exactly 0.3 as a double, and NaN equals nothing, itself included, so none
    // of these three is found.
    const std::vector<std::vector<double>> lists = {{}, {0.1 + 0.2}, {kNaN}};
    const double wanted[] = {0.0, 0.3, kNaN};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        try {
            Indice_of(lists[i], wanted[i]);
            ADD_FAILURE() << "case " << i << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), kIndiceOfMessage) << "case " << i;
        }
    }
}

TEST(Search, the_pair_throws_exactly_when_the_extreme_is_nan_or_the_list_empty) {
    const std::vector<double> nan_first = {kNaN, 1.0};
    EXPECT_THROW(Indice_of(nan_first, Max_abs_value(nan_first)), std::invalid_argument);
    const std::vector<double> nan_later = {1.0, kNaN, -1.0};
    // The largest magnitude, 1.0, is met first as +1.0 at index 0, and that exact value is then
    // found there; the NaN between never wins.
    EXPECT_EQ(Indice_of(nan_later, Max_abs_value(nan_later)), 0u);
}
