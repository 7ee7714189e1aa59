#pragma once
// The export folder tree below one root: every folder the exports write to and
// the load positioning reads from, derived once and never changed. Building the
// tree touches no disk; createAll makes the fifteen leaf folders on demand.

#include <filesystem>

struct ProjectPaths {
    std::filesystem::path root;
    std::filesystem::path input;
    std::filesystem::path influence_lines;
    std::filesystem::path critical_values;
    std::filesystem::path load_envelopes;
    std::filesystem::path load_positioning;
    std::filesystem::path env_global;
    std::filesystem::path env_global_point;
    std::filesystem::path env_global_dist;
    std::filesystem::path env_global_combined;
    std::filesystem::path env_critical;
    std::filesystem::path env_critical_point;
    std::filesystem::path env_critical_dist;
    std::filesystem::path env_critical_combined;
    std::filesystem::path pos_global;
    std::filesystem::path pos_global_point;
    std::filesystem::path pos_global_dist;
    std::filesystem::path pos_global_combined;
    std::filesystem::path pos_critical;
    std::filesystem::path pos_critical_point;
    std::filesystem::path pos_critical_dist;
    std::filesystem::path pos_critical_combined;

    // The root is kept as given: not made absolute, not normalised.
    explicit ProjectPaths(std::filesystem::path root);

    // Creates the fifteen leaf folders, with their parents, in a fixed order.
    // Stops at the first folder that cannot be made and throws
    // std::filesystem::filesystem_error("create_directories", folder, error);
    // the folders made before it stay.
    void createAll() const;
};
