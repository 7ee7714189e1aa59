/*
 * Tests the memory-limit helpers against fake control-group trees and the live system. Each
 * parameterised case writes its files into a temporary folder and passes that folder as the mount
 * root to cgroup_memory_limit_bytes, together with text standing for the process's group list. The
 * result must be the smallest limit found along the group's path, or infinity when no limit can be
 * read. A last test checks that memory_bound() stays within every source it combines.
 */
#include "Sondravex/MemoryLimits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// Infinity is the expected result whenever no limit is readable, and EXPECT_EQ compares it
// exactly.
constexpr double kNone = std::numeric_limits<double>::infinity();

// A control-group mount tree in a temporary folder: each file given is written
// below it, standing in for /sys/fs/cgroup.
struct CgroupCase {
    const char* id;
    // Group-list text: v2 lines start with "0::", v1 lines name their controllers between the
    // colons.
    std::string proc_self_cgroup;
    std::vector<std::pair<std::string, std::string>> files;  // path below the mounts, content
    // Expected bytes as a double, or kNone.
    double limit;
};

class MemoryLimitsCgroup : public ::testing::TestWithParam<CgroupCase> {};

TEST_P(MemoryLimitsCgroup, reads_the_tightest_limit_of_the_group_and_the_groups_above) {
    const CgroupCase& c = GetParam();
    // The pid and the case id keep folders apart across parallel runs and across cases; leftovers
    // from an earlier run are removed first.
    const fs::path mounts = fs::temp_directory_path() / ("sondravex-cgroup-" + std::to_string(::getpid()) + "-" + c.id);
    fs::remove_all(mounts);
    fs::create_directories(mounts);
    for (const auto& [path, content] : c.files) {
        // The cases list only leaf files at any depth, so their parent folders are made here.
        fs::create_directories((mounts / path).parent_path());
        std::ofstream(mounts / path) << content;
    }
    EXPECT_EQ(cgroup_memory_limit_bytes(c.proc_self_cgroup, mounts), c.limit);
    // EXPECT_EQ does not abort the test, so the folder is removed after a failing case too.
    fs::remove_all(mounts);
}

// v1's "no limit" is a huge multiple of the page size: a limit no process meets.
const std::string kV1None = "9223372036854771712\n";

// The test names come from the last lambda. The v2 cases show that a tighter limit on a parent
// group wins, that "max" means no limit, that an "unified" subfolder is searched, and that a limit
// at the mount's top counts. The v1 cases find the memory controller among several, and
// v1_without_limit returns the sentinel as a number rather than as infinity. The last three cases
// show that a missing controller, unreadable text or no files all give kNone.
INSTANTIATE_TEST_SUITE_P(
    MemoryLimits, MemoryLimitsCgroup,
    ::testing::Values(
        CgroupCase{"v2_own_group", "0::/user.slice/job\n", {{"user.slice/job/memory.max", "2147483648\n"}}, 2147483648.0},
        CgroupCase{"v2_parent_is_tighter",
                   "0::/user.slice/job\n",
                   {{"user.slice/job/memory.max", "max\n"}, {"user.slice/memory.max", "1073741824\n"}},
                   1073741824.0},
        CgroupCase{"v2_no_limit", "0::/user.slice/job\n", {{"user.slice/job/memory.max", "max\n"}}, kNone},
        CgroupCase{"v2_hybrid_under_unified", "0::/job\n", {{"unified/job/memory.max", "536870912\n"}}, 536870912.0},
        // In a container the mount's top is the container's own group, while the
        // path still names it from the host's root.
        CgroupCase{"v2_container_limit_at_the_top", "0::/docker/abc\n", {{"memory.max", "3221225472\n"}}, 3221225472.0},
        CgroupCase{"v1_memory_controller",
                   "4:memory:/process_api/x\n3:cpu,cpuacct:/\n0::/\n",
                   {{"memory/process_api/x/memory.limit_in_bytes", "805306368\n"},
                    {"memory/memory.limit_in_bytes", kV1None}},
                   805306368.0},
        CgroupCase{"v1_memory_among_other_controllers",
                   "7:cpuset,memory:/a\n",
                   {{"memory/a/memory.limit_in_bytes", "1048576\n"}},
                   1048576.0},
        CgroupCase{"v1_without_limit", "4:memory:/\n", {{"memory/memory.limit_in_bytes", kV1None}}, 9223372036854771712.0},
        CgroupCase{"no_memory_controller", "3:cpu:/a\n", {{"memory/a/memory.limit_in_bytes", "1048576\n"}}, kNone},
        CgroupCase{"unreadable_text", "garbage\n", {{"memory.max", "1048576\n"}}, kNone},
        CgroupCase{"no_files", "0::/a\n4:memory:/a\n", {}, kNone}),
    [](const auto& info) { return std::string(info.param.id); });

// Runs on the real machine, so only bounds are checked, not values.
TEST(MemoryLimits, the_bound_is_never_above_physical_memory) {
    const MemoryBound bound = memory_bound();
    EXPECT_GT(bound.bytes, 0.0);
    EXPECT_LE(bound.bytes, physical_memory_bytes());
    EXPECT_LE(bound.bytes, address_space_left_bytes());
    EXPECT_LE(bound.bytes, cgroup_memory_limit_bytes());
}

}  // namespace
