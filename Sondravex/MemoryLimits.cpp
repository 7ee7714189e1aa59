#include "Sondravex/MemoryLimits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

double page_size() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<double>(size) : 4096.0;
}

// The first word of a small file (a limit, a page count), empty when unreadable.
std::string first_word(const fs::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

// A byte count written in decimal; +inf for "max" (no limit), a missing file or
// anything else.
double limit_in(const fs::path& file) {
    const std::string word = first_word(file);
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return kNone;
    return std::strtod(word.c_str(), nullptr);
}

// The tightest limit in `file_name` of the group at `group` (a path as
// /proc/self/cgroup gives it) below the mount point, and of every group above
// it up to the mount point's own. In a container the mount point is often the
// container's own group while /proc/self/cgroup still names it from the host's
// root; that folder is then missing and the walk finds the limit at the top.
double tightest_along(const fs::path& mount, const std::string& group, const char* file_name) {
    std::vector<fs::path> folders{mount};
    fs::path folder = mount;
    for (const fs::path& part : fs::path(group).relative_path()) {
        if (part.empty() || part == "." || part == "..")
            continue;
        folder /= part;
        folders.push_back(folder);
    }
    double tightest = kNone;
    for (const fs::path& f : folders)
        tightest = std::min(tightest, limit_in(f / file_name));
    return tightest;
}

bool lists_memory(std::string_view controllers) {
    std::size_t from = 0;
    while (from <= controllers.size()) {
        const std::size_t comma = std::min(controllers.find(',', from), controllers.size());
        if (controllers.substr(from, comma - from) == "memory")
            return true;
        from = comma + 1;
    }
    return false;
}

// RLIMIT_AS's soft limit (+inf when none is set) and the address space the
// process already maps.
struct AddressSpace {
    double limit;
    double used;
    double left() const { return std::max(0.0, limit - used); }
};

AddressSpace address_space() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {kNone, 0.0};
    // The first number of statm is the size of the address space, in pages.
    const std::string pages = first_word("/proc/self/statm");
    const double used = pages.empty() ? 0.0 : std::strtod(pages.c_str(), nullptr) * page_size();
    return {static_cast<double>(limit.rlim_cur), used};
}

}  // namespace

double peak_resident_bytes() {
    struct rusage usage;
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0;  // kibibytes
}

double physical_memory_bytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    if (pages <= 0)
        return kNone;  // unknown: refuse nothing
    return static_cast<double>(pages) * page_size();
}

double address_space_left_bytes() { return address_space().left(); }

double cgroup_memory_limit_bytes(const std::string& proc_self_cgroup, const fs::path& mounts) {
    // Lines of "hierarchy-id:controllers:path"; v2's has id 0 and no controllers.
    double tightest = kNone;
    std::istringstream lines(proc_self_cgroup);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            tightest = std::min(tightest, tightest_along(mounts, group, "memory.max"));
            tightest = std::min(tightest, tightest_along(mounts / "unified", group, "memory.max"));
        } else if (lists_memory(controllers)) {
            tightest = std::min(tightest, tightest_along(mounts / "memory", group, "memory.limit_in_bytes"));
        }
    }
    return tightest;
}

double cgroup_memory_limit_bytes() {
    std::ifstream in("/proc/self/cgroup");
    std::ostringstream text;
    text << in.rdbuf();
    return cgroup_memory_limit_bytes(text.str(), "/sys/fs/cgroup");
}

MemoryBound memory_bound(double bytes) {
    const double physical = physical_memory_bytes();
    MemoryBound bound{MemoryBound::Kind::physical, physical, physical, 0.0};
    const AddressSpace as = address_space();
    if (as.left() < bound.bytes)
        bound = {MemoryBound::Kind::address_space, as.left(), as.limit, as.used};
    if (!(bytes > peak_resident_bytes()))
        return bound;
    const double group = cgroup_memory_limit_bytes();
    if (group < bound.bytes)
        bound = {MemoryBound::Kind::cgroup, group, group, 0.0};
    return bound;
}
