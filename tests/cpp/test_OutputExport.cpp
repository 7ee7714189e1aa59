/*
 * Checks that an Output built from two equal spans writes its influence lines, critical values and
 * load envelopes as JSON files in its ProjectPaths tree. Each file is compared with what
 * json::dump(4) or writeLoadDelivery produce for the same values. The failure tests put a folder
 * where a file belongs so that the write there fails, then check which files still appear and
 * which message comes out. The fixture gives every test its own folder, emptied before and after,
 * and captures std::cout by swapping its stream buffer.
 */
#include "Sondravex/Output.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Sondravex/io/JsonWriters.h"

namespace {

namespace fs = std::filesystem;
using expect::message_of;
using expect::starts_with;
using nlohmann::json;

// Reads the file as raw bytes, so line endings and indentation are compared exactly; a file that
// cannot be opened yields an empty string, which then mismatches any expected text.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two spans of 10 m at steps 5 with one axle and one uniform load, exported
// into a fresh folder per test.
class OutputExport : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<double> E{210e9, 210e9}, I{1e-6, 1e-6}, L{10.0, 10.0};
    double steps = 5.0;
    std::unique_ptr<Output> out;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel test processes, and the tests of one run,
        // out of each other's folders; the remove_all clears whatever a killed earlier run left
        // behind.
        dir = fs::temp_directory_path() / ("sondravex-export-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        out = std::make_unique<Output>(E, I, L, steps, dir);
        // The point list holds one load named Essieu with intensity {50} and lengths {0}; the
        // distributed list holds one named UDL with intensity {12} and lengths {0, 4}.
        out->setLoads({load{{50.0}, {0.0}, "Essieu"}}, {load{{12.0}, {0.0, 4.0}, "UDL"}});
    }
    void TearDown() override { fs::remove_all(dir); }

    // What the writer gives for one record, to compare a tree file with.
    std::string deliveryText(const load_delivery& d) {
        json value;
        // The reference file goes below dir but outside the export tree, so it never mixes with
        // exported files and TearDown removes it too.
        writeLoadDelivery(d, value, dir / "expected", "f.json");
        return slurp(dir / "expected" / "f.json");
    }

    // Runs f with standard output captured.
    template <class F>
    std::string printed(F&& f) {
        std::ostringstream captured;
        std::streambuf* const saved = std::cout.rdbuf(captured.rdbuf());
        // If f throws, std::cout is pointed back at its own buffer before the rethrow; otherwise
        // it would keep writing into captured, which dies with this frame.
        try {
            f();
        } catch (...) {
            std::cout.rdbuf(saved);
            throw;
        }
        std::cout.rdbuf(saved);
        return captured.str();
    }
};

// Curve names in the same order as the four-element member arrays of the tests, so index c names
// both the file and its source.
const char* const kCurves[] = {"bending_moment", "shear_force", "deflection", "rotation"};

TEST_F(OutputExport, influence_line_files_hold_their_fields) {
    out->exportInfluenceLines();
    const ProjectPaths& p = out->paths;
    // Each expected file paired with the JSON it must hold; the input model is rebuilt here from
    // the Output's own span vectors and node lengths.
    const std::pair<fs::path, json> files[] = {
        {p.influence_lines / "bending_moment.json", out->BM},
        {p.influence_lines / "shear_force.json", out->SF},
        {p.influence_lines / "deflection.json", out->Def},
        {p.influence_lines / "rotation.json", out->Rot},
        {p.influence_lines / "support_moment.json", out->support_moment},
        {p.influence_lines / "abscissa.json", out->X},
        {p.influence_lines / "shear_abscissa.json", out->shear_force_all_abscissa},
        {p.influence_lines / "node_lengths.json", out->node_lengths},
        {p.input / "structural_model.json",
         structuralModel(*out->L_spans, *out->E_spans, *out->I_spans, 5.0, out->node_lengths, 6)},
    };
    // The export must match dump(4) byte for byte, so key order and four-space indentation are
    // part of the check.
    for (const auto& [file, expected] : files)
        EXPECT_EQ(slurp(file), expected.dump(4)) << file;
    // Influence lines write nothing into critical_values, yet that folder must exist, since
    // fs::is_empty throws on a missing path.
    EXPECT_TRUE(fs::is_empty(p.critical_values));
}

TEST_F(OutputExport, critical_value_files_hold_the_five_extremes) {
    out->exportCriticalValues();
    const Position3D* const extremes[] = {&out->bending_moment_max_positions, &out->shear_force_max_positions,
                                          &out->deflection_max_positions, &out->rotation_max_positions};
    for (std::size_t c = 0; c < 4; ++c) {
        // These files are parsed, so only their content counts, with i, j and k stored as span,
        // section and alpha; support_moment below is compared as text instead, layout included.
        const json file = json::parse(slurp(out->paths.critical_values / (std::string(kCurves[c]) + ".json")));
        EXPECT_EQ(file, (json{{"span", extremes[c]->i}, {"section", extremes[c]->j}, {"alpha", extremes[c]->k},
                              {"value", extremes[c]->val}}))
            << kCurves[c];
    }
    const Position2D& s = out->support_moment_max_positions;
    EXPECT_EQ(slurp(out->paths.critical_values / "support_moment.json"),
              (json{{"span", s.i}, {"alpha", s.j}, {"value", s.val}}).dump(4));
}

// The folder picks the record (point, distributed, combined), the file name the
// family, the wave the envelope (general or critical section): 24 files.
TEST_F(OutputExport, load_envelope_files_are_laid_out_by_record_family_and_wave) {
    out->exportLoadEnvelopes();
    const ProjectPaths& p = out->paths;
    const Output::LoadEnvelope* const general[] = {
        &out->bending_moment_general_envelope, &out->shear_force_general_envelope,
        &out->deflection_general_envelope, &out->rotation_general_envelope};
    const Output::LoadEnvelope* const critical[] = {
        &out->bending_moment_critical_envelope, &out->shear_force_critical_envelope,
        &out->deflection_critical_envelope, &out->rotation_critical_envelope};
    for (std::size_t c = 0; c < 4; ++c) {
        const std::string file = std::string(kCurves[c]) + ".json";
        // One tuple per wave: the envelope source and its three record folders, so both waves go
        // through the same three checks.
        for (const auto& [envelope, point, dist, combined] :
             {std::tuple{general[c], p.env_global_point, p.env_global_dist, p.env_global_combined},
              std::tuple{critical[c], p.env_critical_point, p.env_critical_dist, p.env_critical_combined}}) {
            EXPECT_EQ(slurp(point / file), deliveryText(envelope->point_load)) << point / file;
            EXPECT_EQ(slurp(dist / file), deliveryText(envelope->rectangular_load)) << dist / file;
            EXPECT_EQ(slurp(combined / file), deliveryText(envelope->combined_load)) << combined / file;
        }
    }
}

// Every task of every wave runs; the first failure in launch order leaves once
// all are done.
TEST_F(OutputExport, a_failing_file_stops_no_other_and_the_first_in_launch_order_is_thrown) {
    const ProjectPaths& p = out->paths;
    fs::create_directories(p.influence_lines / "rotation.json");        // task 5
    fs::create_directories(p.influence_lines / "node_lengths.json");    // task 9
    // Both planted folders make their writes fail; the message must name rotation.json, the
    // earlier of the two in launch order, not node_lengths.json.
    const std::string message = message_of([&] { out->exportInfluenceLines(); });
    EXPECT_TRUE(starts_with(message, "writeJson: ")) << message;
    EXPECT_NE(message.find((p.influence_lines / "rotation.json").string()), std::string::npos) << message;
    // The six files whose tasks did not meet a folder are still written, despite the two failures
    // among the tasks.
    for (const char* file : {"bending_moment.json", "shear_force.json", "deflection.json", "support_moment.json",
                             "abscissa.json", "shear_abscissa.json"})
        EXPECT_TRUE(fs::is_regular_file(p.influence_lines / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(p.input / "structural_model.json"));
}

TEST_F(OutputExport, the_critical_section_wave_runs_after_a_failing_global_wave) {
    const ProjectPaths& p = out->paths;
    fs::create_directories(p.env_global_dist / "shear_force.json");
    const std::string message = message_of([&] { out->exportLoadEnvelopes(); });
    EXPECT_NE(message.find((p.env_global_dist / "shear_force.json").string()), std::string::npos) << message;
    // The failing task stops at its first file; the others write all of theirs.
    EXPECT_FALSE(fs::exists(p.env_global_point / "shear_force.json"));
    EXPECT_FALSE(fs::exists(p.env_global_combined / "shear_force.json"));
    // The critical-section wave still wrote all twelve of its files after the global wave failed.
    for (const char* curve : kCurves)
        for (const fs::path& folder : {p.env_critical_point, p.env_critical_dist, p.env_critical_combined})
            EXPECT_TRUE(fs::is_regular_file(folder / (std::string(curve) + ".json"))) << folder << curve;
    EXPECT_TRUE(fs::is_regular_file(p.env_global_point / "rotation.json"));
}

TEST_F(OutputExport, export_all_writes_what_it_can_then_throws_and_prints_nothing) {
    const ProjectPaths& p = out->paths;
    fs::create_directories(p.influence_lines / "abscissa.json");
    std::string message;
    // message_of sits inside printed, so the exception is caught there and printed restores
    // std::cout on its normal path.
    const std::string line = printed([&] { message = message_of([&] { out->exportAll(); }); });
    EXPECT_TRUE(starts_with(message, "writeJson: ")) << message;
    EXPECT_EQ(line, "");
    // Both waves of envelopes and the critical values were still written after the influence-line
    // failure.
    EXPECT_TRUE(fs::is_regular_file(p.env_critical_combined / "rotation.json"));
    EXPECT_TRUE(fs::is_regular_file(p.critical_values / "support_moment.json"));
}

TEST_F(OutputExport, export_all_prints_the_root_quoted) {
    // The root comes out wrapped in double quotes, as std::filesystem::path writes itself to a
    // stream.
    EXPECT_EQ(printed([&] { out->exportAll(); }), "Output generated successfully in: \"" + dir.string() + "\"\n");
    EXPECT_TRUE(out->is_load_envelopes_computed);
}

}  // namespace
