#pragma once
// Load positioning: the exported load envelopes move the caller's load lines.
// For each mode ("Global", "Critical_Section"), load type and curve key, the
// envelope file below 04_Load_Envelopes gives each load's "Position", which is
// added to the first number after the line's marker; the rewritten texts stay
// in memory until writeAll puts them below 05_Load_Positioning.
//
// A pass that fails (missing or malformed file, unknown load) is reported on
// standard error and leaves no entry; it never stops the other passes.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Sondravex/io/CurveKeys.h"
#include "Sondravex/io/ProjectPaths.h"

// mode -> load type -> curve key -> rewritten lines, each ending in "\n".
using PositionResults =
    std::map<std::string, std::map<std::string, std::map<std::string, std::vector<std::string>>>>;

class UpdatePositions {
public:
    // Every line is made to end in "\n"; touches no file and prints nothing.
    UpdatePositions(std::filesystem::path root, const std::vector<std::string>& input_lines);

    // Computes both modes unless already computed; force recomputes from scratch.
    void compute(bool force = false);
    // Computes if needed, creates the folder tree (its filesystem_error leaves
    // here, before any file is written) and writes every text held.
    void writeAll();
    // Computes if needed, then writeAll.
    void run();

    bool isComputed() const { return is_computed; }
    const PositionResults& getResults() const { return results; }

private:
    void computeAll();
    void computeMode(bool critical);
    void processPointLoad(const std::string& curve_key, bool critical);
    void processDistributedLoad(const std::string& curve_key, bool critical);
    void processCombinedLoad(const std::string& curve_key, bool critical);
    nlohmann::json openJson(const std::string& load_type, const std::string& curve_key, bool critical);
    void writeTxt(const std::string& load_type, const std::string& curve_key, const std::vector<std::string>& lines,
                  bool critical);

    ProjectPaths paths;
    std::vector<std::string> input_lines;
    std::vector<std::string> point_lines;
    std::vector<std::string> distrib_lines;
    bool is_computed = false;
    PositionResults results;
};
