#pragma once
// Checks shared by the engine's tests.

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace expect {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Exact comparison, signed zeros included: the evaluation order is part of the contract.
inline void bits(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_EQ(actual[k], expected[k]) << "entry " << k;
        EXPECT_EQ(std::signbit(actual[k]), std::signbit(expected[k])) << "sign of entry " << k;
    }
}

// The text of the exception that f throws, so that tests check messages, not just types.
template <class F>
std::string message_of(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

inline bool starts_with(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Whether f throws a standard exception whose message begins with prefix; on
// failure the message received is shown. Use as EXPECT_TRUE(throws_with_prefix(...)).
template <class F>
::testing::AssertionResult throws_with_prefix(F&& f, const std::string& prefix) {
    const std::string message = message_of(std::forward<F>(f));
    if (starts_with(message, prefix))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected a message starting with\n  " << prefix << "\ngot\n  "
                                         << message;
}

}  // namespace expect
