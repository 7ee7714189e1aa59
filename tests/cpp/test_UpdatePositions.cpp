/*
 * Checks UpdatePositions, which reads envelope JSON files under 04_Load_Envelopes for two modes,
 * three load types and four curves. For each file it turns a list of text lines into one
 * positioning text by adding the "Position" of the load named after "::" to the number after the
 * line's marker. compute does this once, printing progress on stdout and one error line per failed
 * pass on stderr, and reads again only when forced; writeAll computes if needed, makes the
 * 05_Load_Positioning tree and writes each text as a .txt file, and run does both.
 */
#include "Sondravex/io/UpdatePositions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cpp/expect.h"
#include "tests/cpp/file_size_limit.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;
using Lines = std::vector<std::string>;

namespace {

using expect::message_of;
using expect::starts_with;

// Folder names in the order that m and t index them below; curveKeys and curveLabels share the
// index k.
const std::string kModes[] = {"Global", "Critical_Section"};
const std::string kTypes[] = {"Point_Load", "Distributed_Load", "Combined_Load"};

// A fresh export root per test, removed afterwards.
struct TempRoot {
    fs::path path;
    // Only the process id and the given name tell roots apart, so each test passes its own name;
    // leftovers from an earlier run are removed first.
    explicit TempRoot(const std::string& name)
        : path(fs::temp_directory_path() / ("sondravex_positions_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~TempRoot() { fs::remove_all(path); }
};

fs::path envelopeFile(const fs::path& root, const std::string& mode, const std::string& type, const std::string& key) {
    // Same layout as the envelope folders of ProjectPaths: mode, then record type, then curve key.
    return root / "04_Load_Envelopes" / mode / type / (key + ".json");
}

fs::path positioningFile(const fs::path& root, const std::string& mode, const std::string& type,
                         const std::string& key) {
    return root / "05_Load_Positioning" / mode / type / (key + ".txt");
}

void writeText(const fs::path& file, const std::string& text) {
    // The parent is made first so that the open can succeed; binary mode keeps "\r\n" as written.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A distinct "Position" per file, so that a file read in the wrong place shows:
// mode (0 or 100) + load type (10, 20, 30) + curve (1 to 4). UDL stands a quarter further.
double essieuAt(std::size_t mode, std::size_t type, std::size_t curve) {
    // For mode 1, type 2 and curve 3 this gives 100 + 30 + 4 = 134, so Essieu stands at 134 and
    // UDL at 134.25 in that file.
    return 100.0 * mode + 10.0 * (type + 1) + (curve + 1);
}

// Only each load's Position feeds the expected texts; the other keys play no part in them.
json envelope(double essieu, double udl) {
    return {{"load",
             {{"Essieu", {{"Position", essieu}, {"alpha", 3.0}, {"value", -1.5}}},
              {"UDL", {{"Position", udl}, {"alpha", 4.0}, {"value", 2.0}}}}},
            {"maximum", -1.5},
            {"position", 0.0},
            {"section", 1u},
            {"span", 0u}};
}

void writeEnvelopes(const fs::path& root) {
    // Writes one file per mode, type and curve key, 24 in all for four keys, each dumped with
    // four-space indentation.
    for (std::size_t m = 0; m < 2; ++m)
        for (std::size_t t = 0; t < 3; ++t)
            for (std::size_t c = 0; c < curveKeys.size(); ++c) {
                const double p = essieuAt(m, t, c);
                writeText(envelopeFile(root, kModes[m], kTypes[t], curveKeys[c]), envelope(p, p + 0.25).dump(4));
            }
}

// A comment holding a marker and lacking its "\n", a line without marker, one
// line of each kind (the distributed one ends in "\r\n"), and two lines with
// both markers in either order.
const Lines kLines = {
    "# header /Point/ 1 :: Essieu",
    "plain text\n",
    "P1 /Point/ 10 2.5 :: Essieu\n",
    "D1 /Distributed/ 0.5 4 :: UDL\r\n",
    "B1 /Distributed/ 1 /Point/ 2 :: Essieu\n",
    "B2 /Point/ 2 /Distributed/ 1 :: UDL\n",
};

std::string g15(double v) {
    char buffer[64];
    // %.15g gives at most 15 significant digits and drops trailing zeros: with Essieu at 11 the
    // point line's 10 becomes "21", and with UDL at 11.25 the distributed line's 0.5 becomes
    // "11.75".
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

// The text each pass must hold for kLines, its file giving Essieu p and UDL p + 0.25.
Lines expectedText(const std::string& type, double p) {
    const double u = p + 0.25;
    const std::string point = "P1 /Point/ " + g15(10 + p) + " 2.5 :: Essieu\n";
    const std::string distributed = "D1 /Distributed/ " + g15(0.5 + u) + " 4 :: UDL\r\n";
    // The header lacking its newline gains one, and the plain line stays as it is, in every pass.
    Lines text = {"# header /Point/ 1 :: Essieu\n", "plain text\n"};
    // A Point_Load pass keeps only P1 of the positioned lines, a Distributed_Load pass only D1,
    // and a Combined_Load pass all four; each number moves by the load named after "::", not by
    // the marker's kind, so B1 moves by Essieu's p.
    if (type == "Point_Load")
        text.push_back(point);
    else if (type == "Distributed_Load")
        text.push_back(distributed);
    else
        // Each rewrite runs to the first "::": only the marker that comes first survives.
        text.insert(text.end(), {point, distributed, "B1 /Distributed/ " + g15(1 + p) + " :: Essieu\n",
                                 "B2 /Point/ " + g15(2 + u) + " :: UDL\n"});
    return text;
}

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::string status(const std::string& tag, const std::string& type) {
    std::string padded = type;
    // Pads the type to 18 characters, so Point_Load gets eight spaces and Combined_Load five
    // before "- ".
    padded.resize(18, ' ');
    return "  [" + tag + "] " + padded + "- ";
}

std::string successText(const std::string& mode) {
    // One OK line per curve label and type, with the curve outermost: twelve lines between the
    // header and Done.
    std::string text = "\n[" + mode + "] Calcul de 4 courbes...\n";
    for (const std::string& label : curveLabels)
        for (const std::string& type : kTypes)
            text += status("OK", type) + label + "\n";
    return text + "[" + mode + "] Done.\n";
}

struct Console {
    std::string out, err;
};

template <class F>
Console capture(F&& f) {
    // Both streams are captured around f; tests that expect a throw catch it inside f with
    // message_of, so the Get calls below still end the capture.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f();
    Console c;
    c.out = testing::internal::GetCapturedStdout();
    c.err = testing::internal::GetCapturedStderr();
    return c;
}

std::size_t entries(const PositionResults& results) {
    std::size_t n = 0;
    for (const auto& [mode, types] : results)
        for (const auto& [type, curves] : types)
            n += curves.size();
    return n;
}

}  // namespace

TEST(UpdatePositions, every_envelope_present_moves_each_kind_by_its_own_file) {
    TempRoot root("present");
    writeEnvelopes(root.path);
    UpdatePositions up(root.path, kLines);
    EXPECT_FALSE(up.isComputed());
    const Console c = capture([&] { up.compute(); });
    EXPECT_EQ(c.out, successText("Global") + successText("Critical_Section"));
    EXPECT_EQ(c.err, "");
    EXPECT_TRUE(up.isComputed());

    const PositionResults& results = up.getResults();
    // 2 modes × 3 types × 4 curves = 24 passes, all successful.
    EXPECT_EQ(entries(results), 24u);
    for (std::size_t m = 0; m < 2; ++m)
        for (std::size_t t = 0; t < 3; ++t)
            for (std::size_t k = 0; k < curveKeys.size(); ++k) {
                SCOPED_TRACE(kModes[m] + "/" + kTypes[t] + "/" + curveKeys[k]);
                // Each result must come from its own file: a text shifted by another file's
                // Position would differ in at least one digit.
                EXPECT_EQ(results.at(kModes[m]).at(kTypes[t]).at(curveKeys[k]),
                          expectedText(kTypes[t], essieuAt(m, t, k)));
            }
    EXPECT_FALSE(fs::exists(root.path / "05_Load_Positioning"));  // computing writes nothing

    // Not forced: nothing is read or printed again.
    EXPECT_EQ(capture([&] { up.compute(); }).out, "");
}

TEST(UpdatePositions, no_envelope_gives_an_error_line_per_pass_and_no_results) {
    TempRoot root("absent");
    UpdatePositions up(root.path, kLines);
    const Console c = capture([&] { up.compute(); });
    // With every pass failing, each mode prints only its header and Done, with no OK line.
    EXPECT_EQ(c.out, "\n[Global] Calcul de 4 courbes...\n[Global] Done.\n"
                     "\n[Critical_Section] Calcul de 4 courbes...\n[Critical_Section] Done.\n");
    std::string err;
    // Errors come in the order the OK lines would: mode, then curve, then type, each naming the
    // envelope file it could not open.
    for (const std::string& mode : kModes)
        for (std::size_t k = 0; k < curveKeys.size(); ++k)
            for (const std::string& type : kTypes)
                err += status("ERR", type) + curveLabels[k] + " : UpdatePositions::openJson: impossible d'ouvrir '" +
                       envelopeFile(root.path, mode, type, curveKeys[k]).string() +
                       "'. Vérifiez que export_load_envelopes()/export_all() a bien été appelé au préalable pour "
                       "ce 'root' (le fichier doit exister sous 04_Load_Envelopes/).\n";
    EXPECT_EQ(c.err, err);
    // A computation in which every pass failed still counts as done, with empty results.
    EXPECT_TRUE(up.isComputed());
    EXPECT_TRUE(up.getResults().empty());

    // The tree is made, but there is nothing to write into it.
    EXPECT_EQ(capture([&] { up.writeAll(); }).out, "");
    EXPECT_TRUE(fs::is_directory(root.path / "05_Load_Positioning" / "Critical_Section" / "Combined_Load"));
    EXPECT_TRUE(fs::is_empty(root.path / "05_Load_Positioning" / "Global" / "Point_Load"));

    // Forced, it reads again and now finds the files.
    writeEnvelopes(root.path);
    // compute(true) reads again despite the earlier run, and the new files give all 24 results.
    EXPECT_EQ(capture([&] { up.compute(true); }).err, "");
    EXPECT_EQ(entries(up.getResults()), 24u);
}

TEST(UpdatePositions, a_load_missing_from_one_file_fails_that_pass_only) {
    TempRoot root("missing_load");
    writeEnvelopes(root.path);
    const fs::path file = envelopeFile(root.path, "Global", "Point_Load", "rotation");
    // This file has a UDL but no Essieu, which the P1 line of a Point_Load pass needs.
    writeText(file, json{{"load", {{"UDL", {{"Position", 1.0}}}}}}.dump());
    const fs::path earlier = positioningFile(root.path, "Global", "Point_Load", "rotation");
    writeText(earlier, "from an earlier run\n");

    UpdatePositions up(root.path, kLines);
    const Console c = capture([&] { up.run(); });
    // Only that pass reports, under the curve's label, and the rest of run goes on.
    EXPECT_EQ(c.err, status("ERR", "Point_Load") +
                         "Rotation : UpdatePositions::processPointLoad: charge 'Essieu' absente de 'load' du fichier "
                         "d'enveloppe.\n");
    EXPECT_EQ(entries(up.getResults()), 23u);
    EXPECT_EQ(up.getResults().at("Global").at("Point_Load").count("rotation"), 0u);
    // The Combined_Load rotation pass reads its own file, which is intact.
    EXPECT_EQ(up.getResults().at("Global").at("Combined_Load").count("rotation"), 1u);
    // A failed pass has no result, so writing leaves the text from an earlier run in place instead
    // of emptying it.
    EXPECT_EQ(readText(earlier), "from an earlier run\n");
}

TEST(UpdatePositions, lines_that_need_no_position_look_nothing_up) {
    TempRoot root("no_lookup");
    writeEnvelopes(root.path);
    // No number after the marker: the load is never looked up, even when absent.
    // A separator followed by nothing names the load "", absent here.
    const Lines quiet = {"N /Point/ :: Ghost\n", "W /Point/ x 1 :: Ghost\n", "# /Point/ 1 :: Ghost\n"};
    UpdatePositions up(root.path, quiet);
    EXPECT_EQ(capture([&] { up.compute(); }).err, "");
    // The texts equal the input lines exactly, none rewritten.
    EXPECT_EQ(up.getResults().at("Global").at("Point_Load").at("shear_force"), quiet);
    EXPECT_EQ(up.getResults().at("Critical_Section").at("Combined_Load").at("deflection"), quiet);

    // Numbers without any "::": the empty name is looked up; found, the line still cannot be rewritten.
    const Lines bare = {"P /Point/ 5\n"};
    UpdatePositions fails(root.path, bare);
    const Console c = capture([&] { fails.compute(); });
    // The first pass to fail is Global/Point_Load for the first curve label.
    EXPECT_TRUE(starts_with(c.err, status("ERR", "Point_Load") + "Bending Moment : UpdatePositions::processPointLoad: "
                                                                 "charge '' absente de 'load'"))
        << c.err;
    // Only this one file gets a load named "", so every other pass of found still fails.
    writeText(envelopeFile(root.path, "Global", "Point_Load", "deflection"),
              json{{"load", {{"", {{"Position", 2}}}}}}.dump());
    UpdatePositions found(root.path, bare);
    capture([&] { found.compute(); });
    EXPECT_EQ(found.getResults().at("Global").at("Point_Load").at("deflection"), bare);
}

// Envelope files are input a user may have edited by hand: each bad one ends its
// own pass with an error line, and every other pass still runs.
TEST(UpdatePositions, a_malformed_envelope_fails_its_pass_with_the_reason) {
    // A million nested arrays parse without error, as the expected reason shows; the failure comes
    // only when the top-level array is indexed by a string.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    const std::string good = R"({"load": {"Essieu": {"Position": 1}, "UDL": {"Position": 1.25}}})";
    struct Case {
        std::string name;
        std::string text;  // the file's content; "<folder>" puts a folder in its place
        std::string reason;  // the start of the message: empty when the pass succeeds, "*" for the run-time's own
    };
    // Parse errors, wrong JSON types, a number past the double range and absent keys each end the
    // pass with its error line; nlohmann's messages begin with the exception id.
    const Case cases[] = {
        {"syntax", R"({"load": )", "[json.exception.parse_error.101]"},
        {"empty", "", "[json.exception.parse_error.101]"},
        {"comment", "/* edited */ " + good, "[json.exception.parse_error.101]"},
        {"folder", "<folder>", "*"},
        {"null", "null", "[json.exception.type_error.305] cannot use operator[] with a string argument with null"},
        {"array", "[]", "[json.exception.type_error.305] cannot use operator[] with a string argument with array"},
        {"nested", deep, "[json.exception.type_error.305] cannot use operator[] with a string argument with array"},
        {"load_number", R"({"load": 3})",
         "[json.exception.type_error.305] cannot use operator[] with a string argument with number"},
        {"entry_string", R"({"load": {"Essieu": "x", "UDL": {"Position": 2}}})",
         "[json.exception.type_error.305] cannot use operator[] with a string argument with string"},
        {"position_string", R"({"load": {"Essieu": {"Position": "7.25"}, "UDL": {"Position": 2}}})",
         "[json.exception.type_error.302] type must be number, but is string"},
        {"position_boolean", R"({"load": {"Essieu": {"Position": true}, "UDL": {"Position": 2}}})",
         "[json.exception.type_error.302] type must be number, but is boolean"},
        {"position_null", R"({"load": {"Essieu": {"Position": null}, "UDL": {"Position": 2}}})",
         "[json.exception.type_error.302] type must be number, but is null"},
        {"position_beyond_doubles", R"({"load": {"Essieu": {"Position": 1e400}, "UDL": {"Position": 2}}})",
         "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"no_load", R"({"maximum": 1.0})",
         "UpdatePositions::processCombinedLoad: clé 'load' absente du fichier d'enveloppe."},
        {"no_position", R"({"load": {"Essieu": {"alpha": 1.0}, "UDL": {"Position": 2}}})",
         "UpdatePositions::processCombinedLoad: clé 'Position' absente pour la charge 'Essieu'."},
        {"trailing_text", good + " and then some words", ""},  // only the first value counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot root("malformed_" + c.name);
        writeEnvelopes(root.path);
        const fs::path file = envelopeFile(root.path, "Global", "Combined_Load", "shear_force");
        // A folder at the file's path cannot be read as JSON; the message then comes from the
        // run-time library, so only the prefix is checked.
        if (c.text == "<folder>") {
            fs::remove(file);
            fs::create_directory(file);
        } else {
            writeText(file, c.text);
        }
        UpdatePositions up(root.path, kLines);
        const Console console = capture([&] { up.compute(); });
        const auto& global = up.getResults().at("Global");
        // The same curve's other Global passes read other files and succeed.
        EXPECT_EQ(global.at("Point_Load").count("shear_force"), 1u);
        EXPECT_EQ(global.at("Distributed_Load").count("shear_force"), 1u);
        if (c.reason.empty()) {
            EXPECT_EQ(console.err, "");
            EXPECT_EQ(entries(up.getResults()), 24u);
            // The good text has Essieu at 1 and UDL at 1.25, matching expectedText with p = 1.
            EXPECT_EQ(global.at("Combined_Load").at("shear_force"), expectedText("Combined_Load", 1.0));
            continue;
        }
        EXPECT_TRUE(starts_with(console.err, status("ERR", "Combined_Load") + "Shear Force : " +
                                                 (c.reason == "*" ? "" : c.reason)))
            << console.err.substr(0, 300);
        // The only newline is the last character, so exactly one error line was printed.
        EXPECT_EQ(console.err.find('\n'), console.err.size() - 1) << "one error line";
        EXPECT_EQ(entries(up.getResults()), 23u);
        EXPECT_EQ(global.at("Combined_Load").count("shear_force"), 0u);
    }
}

TEST(UpdatePositions, write_all_writes_every_text_and_reports_each_file_it_cannot_write) {
    TempRoot root("write");
    writeEnvelopes(root.path);
    // A folder where a file should be stands in the way of that file only.
    const fs::path folder = positioningFile(root.path, "Global", "Point_Load", "bending_moment");
    const fs::path other = positioningFile(root.path, "Critical_Section", "Combined_Load", "rotation");
    fs::create_directories(folder);
    fs::create_directories(other);

    UpdatePositions up(root.path, kLines);
    // writeAll is called before compute, so it computes first and prints its progress.
    const Console first = capture([&] { up.writeAll(); });
    EXPECT_EQ(first.out, successText("Global") + successText("Critical_Section"));  // computed first
    // The exact message printed for each file that cannot be opened for writing.
    const auto refused = [](const fs::path& file) {
        return "UpdatePositions::writeTxt: impossible d'ouvrir '" + file.string() +
               "' en écriture. Vérifiez que le dossier parent existe (voir ProjectPaths.create_all()) et que vous "
               "avez les droits d'écriture.\n";
    };
    // Critical_Section is walked before Global.
    EXPECT_EQ(first.err, "  [ERR] write Critical_Section/Combined_Load/rotation : " + refused(other) +
                             "  [ERR] write Global/Point_Load/bending_moment : " + refused(folder));
    // Every other file holds its pass's lines joined in order.
    for (std::size_t m = 0; m < 2; ++m)
        for (std::size_t t = 0; t < 3; ++t)
            for (std::size_t k = 0; k < curveKeys.size(); ++k) {
                const fs::path file = positioningFile(root.path, kModes[m], kTypes[t], curveKeys[k]);
                if (file == folder || file == other)
                    continue;
                SCOPED_TRACE(file.string());
                EXPECT_EQ(readText(file), joined(expectedText(kTypes[t], essieuAt(m, t, k))));
            }

    // Once computed, another run only writes again.
    fs::remove(folder);
    const Console second = capture([&] { up.run(); });
    // Nothing is computed again, so stdout stays empty, and only the remaining folder is refused.
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "  [ERR] write Critical_Section/Combined_Load/rotation : " + refused(other));
    EXPECT_TRUE(fs::is_regular_file(folder));
}

// Every text is replaced whole: a write cut short (here by a size limit, which
// stops root too) is reported and leaves the earlier file and no other behind.
TEST(UpdatePositions, a_write_cut_short_is_reported_and_keeps_the_earlier_file) {
    TempRoot root("cut");
    writeEnvelopes(root.path);
    UpdatePositions up(root.path, kLines);
    capture([&] { up.run(); });
    // Maps each regular file below 05_Load_Positioning to its content, so a leftover extra file
    // would show as well as a changed one.
    const auto snapshot = [&root] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root.path / "05_Load_Positioning"))
            if (entry.is_regular_file())
                files[entry.path().string()] = readText(entry.path());
        return files;
    };
    const auto before = snapshot();
    // The first run wrote all 24 texts.
    ASSERT_EQ(before.size(), 24u);

    // Every text is longer than the limit; the console capture (a file too) is not.
    UpdatePositions again(root.path, {"E /Point/ 1 :: Essieu", std::string(100000, '#')});
    Console console;
    {
        // The limit object lives only for this block, so the snapshot afterwards reads without it.
        const FileSizeLimit limit(65536);
        console = capture([&] { again.run(); });
    }
    // No text changed and no partial file was left beside them.
    EXPECT_EQ(snapshot(), before);
    std::size_t reported = 0;
    // Counts the reports, one per file, 24 in all.
    for (std::size_t at = console.err.find("écriture incomplète de '"); at != std::string::npos;
         at = console.err.find("écriture incomplète de '", at + 1))
        ++reported;
    EXPECT_EQ(reported, 24u) << console.err.substr(0, 400);
    // The first report is for Critical_Section/Combined_Load/bending_moment, the first file of the
    // walk, and gives the incomplete-write message with that file's path.
    EXPECT_TRUE(starts_with(console.err, "  [ERR] write Critical_Section/Combined_Load/bending_moment : "
                                         "UpdatePositions::writeTxt: écriture incomplète de '" +
                                             positioningFile(root.path, "Critical_Section", "Combined_Load",
                                                             "bending_moment")
                                                 .string() +
                                             "' (disque plein ou erreur d'entrée-sortie ?).\n"));
}

TEST(UpdatePositions, a_folder_that_cannot_be_made_stops_write_all_before_any_file) {
    TempRoot root("tree");
    writeEnvelopes(root.path);
    // A file at 05_Load_Positioning/Global stops that folder from being made.
    writeText(root.path / "05_Load_Positioning" / "Global", "a file where a folder belongs");
    UpdatePositions up(root.path, kLines);
    std::string message;
    // run throws from the folder creation, and message_of catches it inside the capture.
    capture([&] { message = message_of([&] { up.run(); }); });
    EXPECT_NE(message.find("create_directories"), std::string::npos) << message;
    // compute finished before the tree failed, with all 24 results kept.
    EXPECT_TRUE(up.isComputed());
    EXPECT_EQ(entries(up.getResults()), 24u);
    // Folder creation stopped at Global, before Critical_Section, and no text was written.
    EXPECT_FALSE(fs::exists(root.path / "05_Load_Positioning" / "Critical_Section"));
}
