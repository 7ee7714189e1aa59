#include "Sondravex/io/UpdatePositions.h"

#include <cstddef>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "Sondravex/io/FileReplacement.h"
#include "Sondravex/io/LoadLines.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kCritical = "Critical_Section";
const std::string kGlobal = "Global";
const std::string kPointLoad = "Point_Load";
const std::string kDistributedLoad = "Distributed_Load";
const std::string kCombinedLoad = "Combined_Load";

const std::string& modeOf(bool critical) { return critical ? kCritical : kGlobal; }

bool holds(const std::string& line, const char* marker) { return line.find(marker) != std::string::npos; }

// The envelope folder (read) or the positioning folder (written) of one load
// type and mode; null for a type that is none of the three.
const fs::path* folderOf(const ProjectPaths& paths, const std::string& load_type, bool critical, bool written) {
    if (load_type == kPointLoad)
        return written ? (critical ? &paths.pos_critical_point : &paths.pos_global_point)
                       : (critical ? &paths.env_critical_point : &paths.env_global_point);
    if (load_type == kDistributedLoad)
        return written ? (critical ? &paths.pos_critical_dist : &paths.pos_global_dist)
                       : (critical ? &paths.env_critical_dist : &paths.env_global_dist);
    if (load_type == kCombinedLoad)
        return written ? (critical ? &paths.pos_critical_combined : &paths.pos_global_combined)
                       : (critical ? &paths.env_critical_combined : &paths.env_global_combined);
    return nullptr;
}

// The envelope file (read) or positioning file (written) of one load type,
// curve and mode; function names the caller in the refusal of an unknown type.
fs::path fileOf(const ProjectPaths& paths, const char* function, const std::string& load_type,
                const std::string& curve_key, bool critical, bool written) {
    const fs::path* folder = folderOf(paths, load_type, critical, written);
    if (folder == nullptr)
        throw std::invalid_argument(std::string(function) + "type de charge inconnu: '" + load_type +
                                    "'. Valeurs attendues : 'Point_Load', 'Distributed_Load' ou 'Combined_Load'.");
    return *folder / (curve_key + (written ? ".txt" : ".json"));
}

// A member of an object from a file the user may have edited. A missing key is
// looked up with find (the library's const operator[] would be undefined
// behaviour there), and a value that is no object gets the library's own
// type error 305, as its operator[] would give.
const json& member(const json& object, const std::string& key, const std::string& missing) {
    if (!object.is_object())
        throw json::type_error::create(
            305, "cannot use operator[] with a string argument with " + std::string(object.type_name()), &object);
    const auto it = object.find(key);
    if (it == object.end())
        throw std::runtime_error(missing);
    return *it;
}

// The library would read a boolean as 0 or 1; a "Position" must be a number.
double numberOf(const json& value) {
    if (!value.is_number())
        throw json::type_error::create(302, "type must be number, but is " + std::string(value.type_name()), &value);
    return value.get<double>();
}

double positionOf(const json& envelope, const std::string& name, const std::string& where) {
    const json& loads = member(envelope, "load", where + "clé 'load' absente du fichier d'enveloppe.");
    const json& detail = member(loads, name, where + "charge '" + name + "' absente de 'load' du fichier d'enveloppe.");
    return numberOf(member(detail, "Position", where + "clé 'Position' absente pour la charge '" + name + "'."));
}

// Moves the first number after the marker of every non-comment line by the
// exported position of the line's load. A line without numbers needs no
// position, so its load is not even looked up.
void shiftLines(std::vector<std::string>& lines, const char* marker, const std::string& kind, const json& envelope,
                const std::string& where) {
    for (std::string& line : lines) {
        if (!holds(line, marker) || isCommentLine(line))
            continue;
        std::vector<double> values = parseVector(line, marker);
        if (values.empty())
            continue;
        values[0] += positionOf(envelope, parseLoadName(line), where);
        line = replaceVector(line, kind, values);
    }
}

// "  [OK] " or "  [ERR] " + the load type padded to eighteen characters + "- ".
std::string status(const char* tag, const std::string& load_type) {
    std::string padded = load_type;
    padded.resize(18, ' ');
    return "  [" + std::string(tag) + "] " + padded + "- ";
}

template <class Pass>
void attempt(const std::string& load_type, const std::string& label, Pass&& pass) {
    try {
        pass();
        std::cout << status("OK", load_type) << label << "\n";
    } catch (const std::exception& e) {
        std::cerr << status("ERR", load_type) << label << " : " << e.what() << "\n";
    }
}

}  // namespace

UpdatePositions::UpdatePositions(fs::path root, const std::vector<std::string>& lines) : paths(std::move(root)) {
    input_lines.reserve(lines.size());
    for (const std::string& line : lines) {
        input_lines.push_back(line);
        if (line.empty() || line.back() != '\n')
            input_lines.back() += '\n';
    }
    // A non-comment line holding both markers belongs to neither single-kind pass.
    for (const std::string& line : input_lines) {
        const bool comment = isCommentLine(line);
        if (comment || !holds(line, "/Distributed/"))
            point_lines.push_back(line);
        if (comment || !holds(line, "/Point/"))
            distrib_lines.push_back(line);
    }
}

void UpdatePositions::compute(bool force) {
    if (is_computed && !force)
        return;
    computeAll();
}

void UpdatePositions::writeAll() {
    if (!is_computed)
        computeAll();
    paths.createAll();
    for (const auto& [mode, types] : results)
        for (const auto& [load_type, curves] : types)
            for (const auto& [curve_key, lines] : curves) {
                try {
                    writeTxt(load_type, curve_key, lines, mode == kCritical);
                } catch (const std::exception& e) {
                    std::cerr << "  [ERR] write " << mode << "/" << load_type << "/" << curve_key << " : " << e.what()
                              << "\n";
                }
            }
}

void UpdatePositions::run() {
    if (!is_computed)
        computeAll();
    writeAll();
}

// Failed passes were reported by computeMode; the object counts as computed anyway.
void UpdatePositions::computeAll() {
    results.clear();
    computeMode(false);
    computeMode(true);
    is_computed = true;
}

void UpdatePositions::computeMode(bool critical) {
    const std::string& mode = modeOf(critical);
    std::cout << "\n[" << mode << "] Calcul de " << curveKeys.size() << " courbes...\n";
    for (std::size_t k = 0; k < curveKeys.size(); ++k) {
        const std::string& key = curveKeys[k];
        const std::string& label = curveLabels[k];
        attempt(kPointLoad, label, [&] { processPointLoad(key, critical); });
        attempt(kDistributedLoad, label, [&] { processDistributedLoad(key, critical); });
        attempt(kCombinedLoad, label, [&] { processCombinedLoad(key, critical); });
    }
    std::cout << "[" << mode << "] Done.\n";
}

void UpdatePositions::processPointLoad(const std::string& curve_key, bool critical) {
    std::vector<std::string> lines = point_lines;
    const json envelope = openJson(kPointLoad, curve_key, critical);
    shiftLines(lines, "/Point/", "Point", envelope, "UpdatePositions::processPointLoad: ");
    results[modeOf(critical)][kPointLoad][curve_key] = std::move(lines);
}

void UpdatePositions::processDistributedLoad(const std::string& curve_key, bool critical) {
    std::vector<std::string> lines = distrib_lines;
    const json envelope = openJson(kDistributedLoad, curve_key, critical);
    shiftLines(lines, "/Distributed/", "Distributed", envelope, "UpdatePositions::processDistributedLoad: ");
    results[modeOf(critical)][kDistributedLoad][curve_key] = std::move(lines);
}

// One envelope file for both kinds; the distributed markers move first, so a
// line holding both keeps only the marker that comes first in it.
void UpdatePositions::processCombinedLoad(const std::string& curve_key, bool critical) {
    std::vector<std::string> lines = input_lines;
    const json envelope = openJson(kCombinedLoad, curve_key, critical);
    const std::string where = "UpdatePositions::processCombinedLoad: ";
    shiftLines(lines, "/Distributed/", "Distributed", envelope, where);
    shiftLines(lines, "/Point/", "Point", envelope, where);
    results[modeOf(critical)][kCombinedLoad][curve_key] = std::move(lines);
}

json UpdatePositions::openJson(const std::string& load_type, const std::string& curve_key, bool critical) {
    const fs::path file = fileOf(paths, "UpdatePositions::openJson: ", load_type, curve_key, critical, false);
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("UpdatePositions::openJson: impossible d'ouvrir '" + file.string() +
                                 "'. Vérifiez que export_load_envelopes()/export_all() a bien été appelé au préalable "
                                 "pour ce 'root' (le fichier doit exister sous 04_Load_Envelopes/).");
    // The whole file is parsed before any line is looked at; only its first value counts.
    json value;
    in >> value;
    return value;
}

void UpdatePositions::writeTxt(const std::string& load_type, const std::string& curve_key,
                               const std::vector<std::string>& lines, bool critical) {
    const fs::path file = fileOf(paths, "UpdatePositions::writeTxt: ", load_type, curve_key, critical, true);
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    text.reserve(size);
    for (const std::string& line : lines)
        text += line;
    // Replaced whole: a failed write leaves the earlier file as it was.
    const auto failure = replaceFile(file, text);
    if (!failure)
        return;
    if (failure->stage == ReplacementFailure::Stage::open)
        throw std::runtime_error("UpdatePositions::writeTxt: impossible d'ouvrir '" + file.string() +
                                 "' en écriture. Vérifiez que le dossier parent existe (voir ProjectPaths.create_all()) "
                                 "et que vous avez les droits d'écriture.");
    throw std::runtime_error("UpdatePositions::writeTxt: écriture incomplète de '" + file.string() +
                             "' (disque plein ou erreur d'entrée-sortie ?).");
}
