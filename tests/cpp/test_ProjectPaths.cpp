/*
 * Checks ProjectPaths: construction only joins the root with fixed folder names in each of its 22
 * path fields and touches no disk, while createAll makes the fifteen leaf folders in a fixed order
 * together with their parents. createAll can be run again with no change, and on a failure it
 * throws std::filesystem::filesystem_error naming the leaf being made, keeping the folders made
 * before it. The field and leaf tables hold pointers to members, so each test walks every path in
 * one loop; Scratch gives each disk test a random folder of its own.
 */
#include "Sondravex/io/ProjectPaths.h"

#include <gtest/gtest.h>

#include "tests/cpp/expect.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The 22 fields in declaration order, with the path each must hold below `root`.
struct Field {
    const char* name;
    // Read as p.*member, so one table serves every ProjectPaths object the tests build.
    fs::path ProjectPaths::*member;
    const char* below_root;  // nullptr for root itself
};

const std::vector<Field> kFields = {
    {"root", &ProjectPaths::root, nullptr},
    {"input", &ProjectPaths::input, "01_Input"},
    {"influence_lines", &ProjectPaths::influence_lines, "02_Influence_Lines"},
    {"critical_values", &ProjectPaths::critical_values, "03_Critical_Values"},
    {"load_envelopes", &ProjectPaths::load_envelopes, "04_Load_Envelopes"},
    {"load_positioning", &ProjectPaths::load_positioning, "05_Load_Positioning"},
    {"env_global", &ProjectPaths::env_global, "04_Load_Envelopes/Global"},
    {"env_global_point", &ProjectPaths::env_global_point, "04_Load_Envelopes/Global/Point_Load"},
    {"env_global_dist", &ProjectPaths::env_global_dist, "04_Load_Envelopes/Global/Distributed_Load"},
    {"env_global_combined", &ProjectPaths::env_global_combined, "04_Load_Envelopes/Global/Combined_Load"},
    {"env_critical", &ProjectPaths::env_critical, "04_Load_Envelopes/Critical_Section"},
    {"env_critical_point", &ProjectPaths::env_critical_point, "04_Load_Envelopes/Critical_Section/Point_Load"},
    {"env_critical_dist", &ProjectPaths::env_critical_dist, "04_Load_Envelopes/Critical_Section/Distributed_Load"},
    {"env_critical_combined", &ProjectPaths::env_critical_combined,
     "04_Load_Envelopes/Critical_Section/Combined_Load"},
    {"pos_global", &ProjectPaths::pos_global, "05_Load_Positioning/Global"},
    {"pos_global_point", &ProjectPaths::pos_global_point, "05_Load_Positioning/Global/Point_Load"},
    {"pos_global_dist", &ProjectPaths::pos_global_dist, "05_Load_Positioning/Global/Distributed_Load"},
    {"pos_global_combined", &ProjectPaths::pos_global_combined, "05_Load_Positioning/Global/Combined_Load"},
    {"pos_critical", &ProjectPaths::pos_critical, "05_Load_Positioning/Critical_Section"},
    {"pos_critical_point", &ProjectPaths::pos_critical_point, "05_Load_Positioning/Critical_Section/Point_Load"},
    {"pos_critical_dist", &ProjectPaths::pos_critical_dist,
     "05_Load_Positioning/Critical_Section/Distributed_Load"},
    {"pos_critical_combined", &ProjectPaths::pos_critical_combined,
     "05_Load_Positioning/Critical_Section/Combined_Load"},
};

// The fifteen leaves in the order createAll makes them.
const std::vector<fs::path ProjectPaths::*> kLeaves = {
    &ProjectPaths::input,              &ProjectPaths::influence_lines,   &ProjectPaths::critical_values,
    &ProjectPaths::env_global_point,   &ProjectPaths::env_global_dist,   &ProjectPaths::env_global_combined,
    &ProjectPaths::env_critical_point, &ProjectPaths::env_critical_dist, &ProjectPaths::env_critical_combined,
    &ProjectPaths::pos_global_point,   &ProjectPaths::pos_global_dist,   &ProjectPaths::pos_global_combined,
    &ProjectPaths::pos_critical_point, &ProjectPaths::pos_critical_dist, &ProjectPaths::pos_critical_combined,
};

// A fresh folder of its own below the system's temporary folder, removed afterwards.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::random_device rd;
        // Two draws from random_device make a clash with another run's folder unlikely; the folder
        // is made at once so tests can place files in it.
        dir = fs::temp_directory_path() / ("sondravex_paths_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        fs::remove_all(dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

// Counts every file and folder at every depth below p, not p itself; p must exist, or the
// iterator's constructor throws.
std::size_t count_entries(const fs::path& p) {
    std::size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(p); it != fs::recursive_directory_iterator(); ++it)
        ++n;
    return n;
}

// The temporary stream is closed at the end of the statement, so the one-byte file exists on the
// next line.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(ProjectPaths, every_field_is_root_joined_with_its_folders) {
    // A relative root, an absolute one holding a space, and one leading upward, all joined the
    // same way.
    for (const char* root : {"out", "/tmp/a b/out", "../rel"}) {
        const ProjectPaths p{fs::path(root)};
        for (const Field& f : kFields) {
            const fs::path expected = f.below_root ? fs::path(root) / fs::path(f.below_root) : fs::path(root);
            // native() compares the stored text, whereas path's operator== compares element by
            // element and would let spelling differences pass.
            EXPECT_EQ((p.*f.member).native(), expected.native()) << root << " " << f.name;
        }
    }
}

TEST(ProjectPaths, an_empty_root_gives_relative_paths_and_a_dot_root_paths_below_dot) {
    const ProjectPaths empty{fs::path()};
    EXPECT_EQ(empty.root.native(), "");
    // Appending to an empty path gives the right-hand side alone, so every field is relative to
    // the current directory with no leading "./".
    EXPECT_EQ(empty.input.native(), "01_Input");
    EXPECT_EQ(empty.env_global_point.native(), "04_Load_Envelopes/Global/Point_Load");
    EXPECT_EQ(empty.pos_critical_combined.native(), "05_Load_Positioning/Critical_Section/Combined_Load");

    const ProjectPaths dot{fs::path(".")};
    EXPECT_EQ(dot.root.native(), ".");
    EXPECT_EQ(dot.input.native(), "./01_Input");
    EXPECT_EQ(dot.env_global_point.native(), "./04_Load_Envelopes/Global/Point_Load");
}

TEST(ProjectPaths, a_trailing_separator_stays_on_root_only) {
    const ProjectPaths plain{fs::path("/data/out")};
    const ProjectPaths trailing{fs::path("/data/out/")};
    // The root keeps its separator as given, while appending to "/data/out/" adds none, so every
    // other field equals the plain root's.
    EXPECT_EQ(trailing.root.native(), "/data/out/");
    for (const Field& f : kFields) {
        if (f.below_root) {
            EXPECT_EQ((trailing.*f.member).native(), (plain.*f.member).native()) << f.name;
        }
    }
}

TEST(ProjectPaths, construction_touches_nothing_and_create_all_makes_root_and_every_leaf_twice_over) {
    const Scratch scratch;
    const fs::path root = scratch.dir / "not" / "yet";
    const ProjectPaths p{root};
    // Building the paths must not create even the first missing parent.
    EXPECT_FALSE(fs::exists(scratch.dir / "not"));

    p.createAll();
    for (const auto leaf : kLeaves)
        EXPECT_TRUE(fs::is_directory(p.*leaf)) << (p.*leaf);
    // Every folder of the tree but the root itself, and nothing else.
    const std::size_t made = count_entries(root);
    // That is 21 entries: the fifteen leaves plus the six intermediate folders load_envelopes,
    // load_positioning, env_global, env_critical, pos_global and pos_critical.
    EXPECT_EQ(made, kFields.size() - 1);

    // A second call finds every folder present, adds nothing and throws nothing.
    p.createAll();
    EXPECT_EQ(count_entries(root), made);
}

TEST(ProjectPaths, a_file_at_the_first_leaf_stops_everything) {
    const Scratch scratch;
    const ProjectPaths p{scratch.dir};
    // input is the first leaf createAll makes, so a file there makes it fail before any folder
    // exists.
    touch(p.input);
    try {
        p.createAll();
        FAIL() << "no exception";
    } catch (const fs::filesystem_error& e) {
        // path1 names the leaf that could not be made, and the message names both the failed call
        // and that path.
        EXPECT_EQ(e.path1(), p.input);
        EXPECT_TRUE(e.code()) << e.what();
        const std::string what = e.what();
        EXPECT_NE(what.find("create_directories"), std::string::npos) << what;
        EXPECT_NE(what.find(p.input.string()), std::string::npos) << what;
    }
    EXPECT_EQ(count_entries(scratch.dir), 1u);  // the file alone
}

TEST(ProjectPaths, a_later_failure_names_its_folder_and_keeps_the_ones_before) {
    const Scratch scratch;
    const ProjectPaths p{scratch.dir};
    // load_positioning is made first so that the file can be placed at pos_global, whose parent it
    // is.
    fs::create_directories(p.load_positioning);
    touch(p.pos_global);
    try {
        p.createAll();
        FAIL() << "no exception";
    } catch (const fs::filesystem_error& e) {
        // The error names pos_global_point, the leaf being made, not the file pos_global that
        // blocks it.
        EXPECT_EQ(e.path1(), p.pos_global_point);
        EXPECT_NE(std::string(e.what()).find("create_directories"), std::string::npos) << e.what();
    }
    // Leaves before pos_global_point in creation order exist, and it and all later ones do not;
    // the pos_critical leaves could have been made, so their absence shows createAll stopped at
    // the first error.
    bool before = true;
    for (const auto leaf : kLeaves) {
        if (p.*leaf == p.pos_global_point)
            before = false;
        EXPECT_EQ(fs::is_directory(p.*leaf), before) << (p.*leaf);
    }
}

}  // namespace
