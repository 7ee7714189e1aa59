#pragma once
// The JSON files of the export tree and the small writers that produce them.
//
// Every file holds one value in the library's pretty form: indent of four blanks,
// non-ASCII text as it is, object keys in byte order, doubles in their shortest
// round-trip form with ".0" on integral values, NaN and infinities as null, and no
// line end after the closing bracket.
//
// A writer builds the whole text before it touches the disk, so a value that
// cannot be serialised (text that is not UTF-8: the library's type error 316)
// throws and leaves any earlier file as it was. The text then replaces the file
// whole (FileReplacement.h): a failed write, or the process dying midway, never
// leaves an earlier file damaged. Failures always reach the caller:
//   - a folder that cannot be made: std::filesystem::filesystem_error;
//   - a file that cannot be opened, written or closed: std::runtime_error
//     "writeJson: ..." naming the file.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Sondravex/Output.h"
#include "Sondravex/Records.h"

// Writes `data` as folder / file. Instances: a JSON value, and vectors of doubles
// nested one, two or three levels deep.
template <class T>
void writeJson(const T& data, std::filesystem::path folder, std::string file);

extern template void writeJson(const nlohmann::json&, std::filesystem::path, std::string);
extern template void writeJson(const std::vector<double>&, std::filesystem::path, std::string);
extern template void writeJson(const std::vector<std::vector<double>>&, std::filesystem::path, std::string);
extern template void writeJson(const std::vector<std::vector<std::vector<double>>>&, std::filesystem::path,
                               std::string);

// Sets "maximum", "span", "section", "position" and "load" in `value` (made an
// object if null; other keys it holds stay) and writes it.
void writeLoadDelivery(const load_delivery& delivery, nlohmann::json& value, std::filesystem::path folder,
                       std::string file);

// Sets "span" = i, "section" = j, "alpha" = k (all unsigned) and "value" = val, and writes it.
void writeCriticalValue(const Position3D& position, nlohmann::json& value, std::filesystem::path folder,
                        std::string file);

// The three files of one envelope under one name, in this order: the distributed
// record, then the point record, then the combined record, each into its own
// folder. The first failure stops the files after it.
void writeLoadEnvelope(const Output::LoadEnvelope& envelope, const std::string& file,
                       const std::filesystem::path& point_folder, const std::filesystem::path& dist_folder,
                       const std::filesystem::path& combined_folder);

// "structural_model.json": the beam as its zero-length spans left it.
nlohmann::json structuralModel(const std::vector<double>& spans, const std::vector<double>& young_modulus,
                               const std::vector<double>& inertia, double step,
                               const std::vector<double>& node_lengths, std::size_t n_total_nodes);

// The support-moment critical value: "span" is the support's index (0 .. number
// of spans), "alpha" the grid point; there is no section.
nlohmann::json supportMomentCriticalValue(const Position2D& position);
