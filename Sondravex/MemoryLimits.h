#pragma once
// How much memory a computation may still take, and what sets that bound.
//
// Physical memory alone is not the bound a process meets first: under an
// address-space limit (RLIMIT_AS) an allocation fails long before, after seconds
// of work, and under a control-group limit the kernel kills the process without
// a word. A refusal up front has to weigh against the tightest of the three.

#include <filesystem>
#include <limits>
#include <string>

// The largest resident size the process has had so far, in bytes.
double peak_resident_bytes();

// The machine's physical memory, in bytes; +inf when unknown.
double physical_memory_bytes();

// The address space left under RLIMIT_AS: its soft limit less what the process
// already maps; +inf when no limit is set.
double address_space_left_bytes();

// The memory limit of the process's control group: the tightest "memory.max"
// (cgroup v2) or "memory.limit_in_bytes" (cgroup v1) of its group and of the
// groups above it, since each of them binds; +inf when none is set or readable.
double cgroup_memory_limit_bytes();

// The same, from the text of /proc/self/cgroup and the folder where the
// control-group file systems are mounted (/sys/fs/cgroup: v2 there or in its
// "unified" folder, v1's memory controller in its "memory" folder).
double cgroup_memory_limit_bytes(const std::string& proc_self_cgroup, const std::filesystem::path& mounts);

// The tightest of the three bounds that a request of `bytes` could meet: what
// a computation may still take, and which bound that is (on a tie, the first
// in this order). The control group's files are only read for a request larger
// than the process's peak resident size: the group has already held that much
// for it, so a smaller request cannot exceed its limit, and small objects are
// spared the reads.
struct MemoryBound {
    enum class Kind { physical, address_space, cgroup };
    Kind kind;
    double bytes;  // what is left
    double limit;  // the bound itself (RLIMIT_AS for the address space)
    double used;   // what the process already maps (address space only, else 0)
};
MemoryBound memory_bound(double bytes = std::numeric_limits<double>::infinity());
