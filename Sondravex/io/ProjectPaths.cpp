/*
 * Derives the export folder tree below one root by joining fixed folder names, and creates its
 * leaves on disk on demand. The constructor builds each path from a parent field set just before
 * it, so every field is ready once construction ends. createAll walks the fifteen leaves in a
 * fixed order; their intermediate folders appear as a side effect.
 */
#include "Sondravex/io/ProjectPaths.h"

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

// Members initialise in declaration order, and the header declares each parent (load_envelopes,
// env_global, pos_critical…) before the children built from it.
ProjectPaths::ProjectPaths(fs::path root_)
    : root(std::move(root_)),
      input(root / "01_Input"),
      influence_lines(root / "02_Influence_Lines"),
      critical_values(root / "03_Critical_Values"),
      load_envelopes(root / "04_Load_Envelopes"),
      load_positioning(root / "05_Load_Positioning"),
      env_global(load_envelopes / "Global"),
      env_global_point(env_global / "Point_Load"),
      env_global_dist(env_global / "Distributed_Load"),
      env_global_combined(env_global / "Combined_Load"),
      env_critical(load_envelopes / "Critical_Section"),
      env_critical_point(env_critical / "Point_Load"),
      env_critical_dist(env_critical / "Distributed_Load"),
      env_critical_combined(env_critical / "Combined_Load"),
      pos_global(load_positioning / "Global"),
      pos_global_point(pos_global / "Point_Load"),
      pos_global_dist(pos_global / "Distributed_Load"),
      pos_global_combined(pos_global / "Combined_Load"),
      pos_critical(load_positioning / "Critical_Section"),
      pos_critical_point(pos_critical / "Point_Load"),
      pos_critical_dist(pos_critical / "Distributed_Load"),
      pos_critical_combined(pos_critical / "Combined_Load") {}

void ProjectPaths::createAll() const {
    // The intermediate folders come with their leaves.
    const fs::path* const leaves[] = {
        &input,              &influence_lines,       &critical_values,
        &env_global_point,   &env_global_dist,       &env_global_combined,
        &env_critical_point, &env_critical_dist,     &env_critical_combined,
        &pos_global_point,   &pos_global_dist,       &pos_global_combined,
        &pos_critical_point, &pos_critical_dist,     &pos_critical_combined,
    };
    for (const fs::path* folder : leaves) {
        std::error_code ec;
        // A folder that already exists leaves ec clear, so calling createAll again is harmless.
        fs::create_directories(*folder, ec);
        // The error is rethrown with the exact failing folder; earlier folders stay created.
        if (ec)
            throw fs::filesystem_error("create_directories", *folder, ec);
    }
}
