#include "Sondravex/io/LoadLines.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <string>
#include <vector>

using Vec = std::vector<double>;

namespace {

// The point line of the worked example: the word t ends the numbers, B is a third name word.
const std::string kWorked = "P1 /Point/ 10 2.5 t :: Truck A B\n";

}  // namespace

TEST(LoadLines, comment_is_a_hash_after_the_four_blanks_only) {
    struct Case {
        std::string line;
        bool comment;
    };
    const Case cases[] = {
        {"# Essieu\n", true},
        {"#", true},
        {" \t\r # after spaces, a tab and a carriage return", true},
        {"\f# after a form feed", false},
        {"\v# after a vertical tab", false},
        {"x # after a word", false},
        {"P1 /Point/ 10 :: A\n", false},
        {"", false},
        {" \t\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(isCommentLine(c.line), c.comment);
    }
}

TEST(LoadLines, numbers_run_from_the_marker_to_the_first_separator_after_it) {
    struct Case {
        std::string line;
        std::string marker;
        Vec numbers;
    };
    const Case cases[] = {
        {kWorked, "/Point/", {10, 2.5}},
        {"d /Distributed/ 0 4 :: UDL\n", "/Distributed/", {0, 4}},
        {"no marker 1 2 :: A\n", "/Point/", {}},
        {kWorked, "/Distributed/", {}},
        {"/Point/:: 3\n", "/Point/", {}},                  // separator right after the marker
        {"/Point/ abc 3 :: A\n", "/Point/", {}},           // a word first
        {"/Point/ 1 :: 2 3\n", "/Point/", {1}},            // nothing after that separator
        {"4 5 /Point/ 6 :: A\n", "/Point/", {6}},          // nothing before the marker
        {"a :: 4 /Point/ 6 :: A\n", "/Point/", {6}},       // a separator before the marker does not end them
        {"/Point/ 1 :: A /Point/ 9\n", "/Point/", {1}},    // only the first marker counts
        {"/Point/ x /Point/ 2\n", "/Point/", {}},
        {"/Point/ 1 2\n", "/Point/", {1, 2}},              // no separator: up to the end
        {"/Point/ 12abc 3 :: A\n", "/Point/", {12}},
        {"/Point/ 1,5 :: A\n", "/Point/", {1}},
        {"/Point/ +3 -0.5 .5 1e3 2.50 :: A\n", "/Point/", {3, -0.5, 0.5, 1000, 2.5}},
        {"/Point/ -0 :: A\n", "/Point/", {-0.0}},
        {"/Point/", "/Point/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        expect::bits(parseVector(c.line, c.marker), c.numbers);
    }
}

TEST(LoadLines, load_name_is_the_first_two_words_after_the_last_separator) {
    struct Case {
        std::string line;
        std::string name;
    };
    const Case cases[] = {
        {kWorked, "Truck A"},
        {"e /Point/ 0 :: Essieu\n", "Essieu"},
        {"a :: b :: Convoi BC\n", "Convoi BC"},   // the last separator
        {"x :: A B C D\n", "A B"},
        {"x ::A  \t B\n", "A B"},                 // a run of blanks becomes one
        {"x ::: A\n", "A"},                       // the last "::" starts one character later
        {"x /Point/ 1 2\n", ""},                  // no separator
        {"x :: \t\r\n", ""},
        {"x ::", ""},
        {":", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseLoadName(c.line), c.name);
    }
}

TEST(LoadLines, rewrite_replaces_what_stands_between_the_marker_and_the_separator) {
    struct Case {
        std::string line;
        std::string kind;
        Vec values;
        std::string rewritten;
    };
    const Case cases[] = {
        {kWorked, "Point", {17.25, 2.5}, "P1 /Point/ 17.25 2.5 :: Truck A B\n"},
        {"q /Distributed/ 0 4 :: UDL\r\n", "Distributed", {3, 4}, "q /Distributed/ 3 4 :: UDL\r\n"},
        {"P /Point/ 1 2\n", "Point", {9}, "P /Point/ 1 2\n"},             // no separator: unchanged
        {"P 1 :: A\n", "Point", {9}, "P 1 :: A\n"},                       // no marker: unchanged
        {kWorked, "Distributed", {9}, kWorked},
        {"P /Point/ 1 :: A\n", "Point", {}, "P /Point/  :: A\n"},
        // A separator before the marker is not the tail: the old numbers must not come back.
        {"a :: b /Point/ 1 :: A\n", "Point", {2}, "a :: b /Point/ 2 :: A\n"},
        {"a :: b /Point/ 1\n", "Point", {2}, "a :: b /Point/ 1\n"},
        // Printed anew with fifteen significant digits, whatever the old spelling.
        {"/Distributed/ 0 :: U", "Distributed", {2.5, 1e3, 1e-5, 1e20, 0.1 + 0.2, -0.0},
         "/Distributed/ 2.5 1000 1e-05 1e+20 0.3 -0 :: U"},
        {"/Point/ 0 :: U", "Point", {1.0 / 3.0, 123456789012345678.0, -7.0},
         "/Point/ 0.333333333333333 1.23456789012346e+17 -7 :: U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(replaceVector(c.line, c.kind, c.values), c.rewritten);
    }
}
