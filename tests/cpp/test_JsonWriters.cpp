/*
 * Tests the JSON writers. It checks the exact text for doubles, nested lists, strings,
 * load-delivery and critical-value records and the structural model, and that nested lists match
 * nlohmann's dump(4) byte for byte. It also checks that files are replaced whole, that missing
 * folders are created, and which exception each failure raises while earlier files stay in place.
 * Each test works in its own temporary folder, named from the process id and the test name, which
 * is cleared before use and removed afterwards.
 */
#include "Sondravex/io/JsonWriters.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"
#include "tests/cpp/file_size_limit.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using expect::kInf;
using expect::kNaN;
using expect::message_of;
using nlohmann::json;
using Vec = std::vector<double>;

// A fresh folder per test, removed afterwards.
class JsonWriters : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Using the pid and the test name keeps concurrent runs and different tests from sharing a
        // folder.
        dir = fs::temp_directory_path() /
              ("sondravex-json-" + std::to_string(::getpid()) + "-" + info->name());
        // Clearing first removes anything a crashed earlier run left behind under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Read in binary mode, so the text is compared exactly as written.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file's earlier contents, creating its folders first.
void plant(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct FormatCase {
    const char* id;
    // Writes "f.json" into the folder it is given.
    std::function<void(const fs::path&)> write;  // writes "f.json" into the folder
    std::string text;
};

// Combines the per-test folder fixture with the parameter, so each format case writes into a fresh
// folder.
class JsonWritersFormat : public JsonWriters, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(JsonWritersFormat, writes_the_exact_text) {
    GetParam().write(dir);
    EXPECT_EQ(slurp(dir / "f.json"), GetParam().text);
}

// The load names and detail keys are chosen to test ordering: "B" before "a", "120 10" before "120
// 2", and "Position" before "alpha".
const load_delivery kDetailed{
    .load = {{"a", {{"value", -2.5}, {"alpha", 3.0}, {"Position", 1.5}}},
             {"B", {{"120 2", 1.0}, {"120 10", 2.0}, {"Position", 0.0}}}},
    .span = 1,
    .section = 7,
    .maximum_value = -12.25,
    .position = 0.0,
};

INSTANTIATE_TEST_SUITE_P(
    Rules, JsonWritersFormat,
    ::testing::Values(
        // Shortest round trip; ".0" on integral values; exponent beyond [1e-4, 1e15);
        // the sign of zero kept; NaN and the infinities as null.
        FormatCase{"doubles",
                   [](const fs::path& d) {
                       // 1e-6 is below 1e-4, so it prints as "1e-06". 1.5e15 is at least 1e15, so
                       // it prints as "1.5e+15". 1e6 prints as "1000000.0".
                       writeJson(Vec{1e-6, 0.5, 10.0, -0.0, 0.1, 1e6, 1e-4, 1.5e15, kNaN, -kInf}, d, "f.json");
                   },
                   "[\n    1e-06,\n    0.5,\n    10.0,\n    -0.0,\n    0.1,\n    1000000.0,\n    0.0001,\n"
                   "    1.5e+15,\n    null,\n    null\n]"},
        FormatCase{"empty_list", [](const fs::path& d) { writeJson(Vec{}, d, "f.json"); }, "[]"},
        FormatCase{"two_levels",
                   [](const fs::path& d) { writeJson(std::vector<Vec>{{1.0, 2.0}, {}}, d, "f.json"); },
                   "[\n    [\n        1.0,\n        2.0\n    ],\n    []\n]"},
        FormatCase{"three_levels",
                   [](const fs::path& d) { writeJson(std::vector<std::vector<Vec>>{{{-1.0}}, {}}, d, "f.json"); },
                   "[\n    [\n        [\n            -1.0\n        ]\n    ],\n    []\n]"},
        // Non-ASCII as it is; only what JSON requires is escaped.
        FormatCase{"strings",
                   [](const fs::path& d) { writeJson(json{{"n", "Pont \"é\" \\\n\t\x01/"}}, d, "f.json"); },
                   "{\n    \"n\": \"Pont \\\"é\\\" \\\\\\n\\t\\u0001/\"\n}"},
        // Keys in byte order: upper case first, "120 10" before "120 2"; the
        // "alpha" detail is a double (3.0), span and section unsigned.
        FormatCase{"load_delivery",
                   [](const fs::path& d) {
                       json value;
                       writeLoadDelivery(kDetailed, value, d, "f.json");
                   },
                   "{\n    \"load\": {\n        \"B\": {\n            \"120 10\": 2.0,\n            \"120 2\": 1.0,\n"
                   "            \"Position\": 0.0\n        },\n        \"a\": {\n            \"Position\": 1.5,\n"
                   "            \"alpha\": 3.0,\n            \"value\": -2.5\n        }\n    },\n"
                   "    \"maximum\": -12.25,\n    \"position\": 0.0,\n    \"section\": 7,\n    \"span\": 1\n}"},
        FormatCase{"load_delivery_without_loads",
                   [](const fs::path& d) {
                       json value;
                       // A default record writes an empty load object and zero span, section,
                       // maximum and position.
                       writeLoadDelivery(load_delivery{}, value, d, "f.json");
                   },
                   "{\n    \"load\": {},\n    \"maximum\": 0.0,\n    \"position\": 0.0,\n    \"section\": 0,\n"
                   "    \"span\": 0\n}"},
        // The critical "alpha" is an unsigned index (3, not 3.0).
        FormatCase{"critical_value",
                   [](const fs::path& d) {
                       json value;
                       // In the output, i appears as span, j as section and k as alpha.
                       writeCriticalValue(Position3D{.i = 2, .j = 5, .k = 3, .val = -0.0}, value, d, "f.json");
                   },
                   "{\n    \"alpha\": 3,\n    \"section\": 5,\n    \"span\": 2,\n    \"value\": -0.0\n}"},
        FormatCase{"support_moment_critical_value",
                   [](const fs::path& d) {
                       writeJson(supportMomentCriticalValue(Position2D{.i = 2, .j = 4, .val = -2.5}), d, "f.json");
                   },
                   "{\n    \"alpha\": 4,\n    \"span\": 2,\n    \"value\": -2.5\n}"},
        // Two spans of 10 m at steps 5: three nodes a span, the middle support twice.
        FormatCase{"structural_model",
                   [](const fs::path& d) {
                       // Spans, E, I, step, node lengths and total node count. The count 6 is two
                       // spans of three nodes each.
                       writeJson(structuralModel({10.0, 10.0}, {210e9, 210e9}, {1e-6, 1e-6}, 5.0,
                                                 {0.0, 10.0, 20.0}, 6),
                                 d, "f.json");
                   },
                   "{\n    \"inertia\": [\n        1e-06,\n        1e-06\n    ],\n    \"n_spans\": 2,\n"
                   "    \"n_total_nodes\": 6,\n    \"node_lengths\": [\n        0.0,\n        10.0,\n        20.0\n"
                   "    ],\n    \"spans\": [\n        10.0,\n        10.0\n    ],\n    \"step\": 5.0,\n"
                   "    \"young_modulus\": [\n        210000000000.0,\n        210000000000.0\n    ]\n}"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.id); });

// Nested lists are laid out without the library's value tree: the text must
// still be its pretty printer's to the byte, whatever the shape.
TEST_F(JsonWriters, nested_lists_read_as_the_library_prints_them) {
    // The values include both sides of the 1e15 exponent threshold, a subnormal, the largest
    // double, a negative zero and the non-finite values.
    const Vec odd{-0.0, 1.0 / 3.0, -2.5e-300, 4.9e-324, 1.7976931348623157e308, 123456789.125, kNaN, kInf, 1e15,
                  9.999999999999999e14};
    // Shapes range from empty to ragged nesting with empty rows at several depths.
    const std::vector<std::vector<Vec>> cases[] = {
        {}, {{}}, {{{}}}, {{odd}}, {{odd, {}, {0.5}}, {}, {{}, odd}}, {{{1.0, 2.0}}, {{3.0}}},
    };
    // The whole value, each level and each row are written in turn and compared with the library's
    // own 4-space dump.
    for (const auto& data : cases) {
        writeJson(data, dir, "3.json");
        EXPECT_EQ(slurp(dir / "3.json"), json(data).dump(4));
        for (const auto& level : data) {
            writeJson(level, dir, "2.json");
            EXPECT_EQ(slurp(dir / "2.json"), json(level).dump(4));
            for (const Vec& row : level) {
                writeJson(row, dir, "1.json");
                EXPECT_EQ(slurp(dir / "1.json"), json(row).dump(4));
            }
        }
    }
}

TEST_F(JsonWriters, rewrites_an_earlier_file_whole_and_creates_missing_folders) {
    // The 1000-byte earlier file must not leave trailing bytes after the shorter rewrite.
    plant(dir / "a" / "b" / "f.json", std::string(1000, 'x'));
    writeJson(Vec{1.0}, dir / "a" / "b", "f.json");
    EXPECT_EQ(slurp(dir / "a" / "b" / "f.json"), "[\n    1.0\n]");
    writeJson(Vec{2.0}, dir / "c" / "d", "f.json");
    EXPECT_EQ(slurp(dir / "c" / "d" / "f.json"), "[\n    2.0\n]");
}

// The folder picks the record, the name is shared; a reused value carries
// nothing from one file into the next.
TEST_F(JsonWriters, load_envelope_writes_each_record_into_its_own_folder) {
    const Output::LoadEnvelope envelope{
        .point_load = {.load = {{"Essieu", {{"value", 1.0}}}}, .span = 1, .section = 2, .maximum_value = -1.0},
        .rectangular_load = {.load = {{"UDL", {{"value", 2.0}}}}, .span = 0, .section = 3, .maximum_value = 2.0},
        .combined_load = {.load = {}, .span = 2, .section = 4, .maximum_value = 3.0, .position = 6.5},
    };
    // One file name is written into three folders, one folder per record.
    writeLoadEnvelope(envelope, "rotation.json", dir / "P", dir / "D", dir / "C");
    const std::pair<const char*, const load_delivery*> folders[] = {
        {"P", &envelope.point_load}, {"D", &envelope.rectangular_load}, {"C", &envelope.combined_load}};
    for (const auto& [folder, record] : folders) {
        // A fresh value per record, so the comparison file holds only that record.
        json alone;
        writeLoadDelivery(*record, alone, dir / "alone", folder);
        EXPECT_EQ(slurp(dir / folder / "rotation.json"), slurp(dir / "alone" / folder)) << folder;
    }
}

TEST_F(JsonWriters, a_file_that_cannot_be_opened_raises_and_names_it) {
    // A folder sitting at the file's path makes opening it for writing fail.
    fs::create_directories(dir / "f.json");  // a folder where the file belongs
    EXPECT_TRUE(expect::throws_with_prefix([&] { writeJson(Vec{1.0}, dir, "f.json"); },
                                           "writeJson: impossible d'ouvrir en écriture le fichier \"" +
                                               (dir / "f.json").string() + "\""));
}

TEST_F(JsonWriters, a_write_cut_short_raises_names_the_file_and_keeps_the_earlier_one) {
    plant(dir / "f.json", "earlier export");
    std::string message;
    {
        // While the limit is in scope, writing 10000 values, well over 4096 bytes, fails as "File
        // too large".
        const FileSizeLimit limit(4096);
        message = message_of([&] { writeJson(Vec(10000, 1.0), dir, "f.json"); });
    }
    EXPECT_EQ(message, "writeJson: échec de l'écriture du fichier \"" + (dir / "f.json").string() +
                           "\" (File too large)");
    // The failed write left the earlier export untouched.
    EXPECT_EQ(slurp(dir / "f.json"), "earlier export");
    // The folder holds only f.json, so the failed write left nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file";
}

TEST_F(JsonWriters, a_folder_that_cannot_be_made_raises_the_filesystem_error) {
    // "x" is a regular file, so making "x/sub" fails with not_a_directory.
    plant(dir / "x", "file");
    try {
        writeJson(Vec{1.0}, dir / "x" / "sub", "f.json");
        FAIL() << "no exception";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), dir / "x" / "sub");
        EXPECT_EQ(e.code(), std::make_error_code(std::errc::not_a_directory));
    }
}

// Text that is not UTF-8 (a load name given as bytes) fails before the file is
// touched: the earlier export's file stays, and the envelope's later files are
// not written.
TEST_F(JsonWriters, text_that_is_not_utf8_raises_and_leaves_earlier_files) {
    plant(dir / "P" / "f.json", "old point");
    Output::LoadEnvelope envelope;
    // The byte 0xff cannot occur in UTF-8, so serialising this name raises nlohmann's type_error
    // 316.
    envelope.point_load.load["bad\xff"]["value"] = 1.0;
    try {
        writeLoadEnvelope(envelope, "f.json", dir / "P", dir / "D", dir / "C");
        FAIL() << "no exception";
    } catch (const json::type_error& e) {
        EXPECT_EQ(e.id, 316);
    }
    // The D file was written, the P file keeps its old text and no C file exists, so the failure
    // stopped the envelope before C was reached.
    EXPECT_TRUE(fs::exists(dir / "D" / "f.json"));
    EXPECT_EQ(slurp(dir / "P" / "f.json"), "old point");
    EXPECT_FALSE(fs::exists(dir / "C" / "f.json"));
}

}  // namespace
