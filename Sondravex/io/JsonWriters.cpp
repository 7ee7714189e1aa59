#include "Sondravex/io/JsonWriters.h"

#include "Sondravex/io/FileReplacement.h"

#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string dumpText(const json& value) {
    return value.dump(4, ' ', false, json::error_handler_t::strict);
}

[[noreturn]] void fileFailure(const char* what, const fs::path& target, int error) {
    std::string message = std::string("writeJson: ") + what + " \"" + target.string() + "\"";
    if (error != 0)
        message += " (" + std::generic_category().message(error) + ")";
    throw std::runtime_error(message);
}

// The text is complete before the disk is touched, and it replaces the file
// whole: an earlier file is only ever replaced by a complete new one.
void writeText(const std::string& text, const fs::path& folder, const std::string& file) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw fs::filesystem_error("create_directories", folder, ec);

    const fs::path target = folder / file;
    if (const auto failure = replaceFile(target, text))
        fileFailure(failure->stage == ReplacementFailure::Stage::open ? "impossible d'ouvrir en écriture le fichier"
                                                                      : "échec de l'écriture du fichier",
                    target, failure->error);
}

// Nested lists of doubles are the large files (a fine grid gives tens of
// megabytes each, several written at once), so they skip the library's value
// tree of the whole list and its doubling text buffer. Each innermost list goes
// through the library's own compact form, which keeps its number format to the
// byte, and is laid out as its pretty printer lays out an array: "[", then every
// element on a line of its own indented four blanks deeper, commas at the ends
// of the lines, and "]" back at the list's own depth; an empty list stays "[]".

// Enough room for any text of v at that depth: at most 24 characters a number
// ("-1.2345678901234567e-308"). Only the pages written to are ever touched.
std::size_t roomFor(const std::vector<double>& v, std::size_t indent) {
    return indent + 3 + v.size() * (indent + 4 + 24 + 2);
}

template <class T>
std::size_t roomFor(const std::vector<T>& v, std::size_t indent) {
    std::size_t room = indent + 3;
    for (const T& element : v)
        room += indent + 4 + 2 + roomFor(element, indent + 4);
    return room;
}

void appendPretty(std::string& text, const std::vector<double>& row, std::size_t indent) {
    if (row.empty()) {
        text += "[]";
        return;
    }
    const std::string compact = json(row).dump();  // "[a,b,...]": a comma only between numbers
    std::string line_start(indent + 5, ' ');
    line_start[0] = '\n';
    text += '[';
    std::size_t from = 1;
    const std::size_t last = compact.size() - 1;  // the closing bracket
    while (from < last) {
        std::size_t comma = compact.find(',', from);
        if (comma == std::string::npos)
            comma = last;
        text += line_start;
        text.append(compact, from, comma - from);
        if (comma < last)
            text += ',';
        from = comma + 1;
    }
    text += '\n';
    text.append(indent, ' ');
    text += ']';
}

template <class T>
void appendPretty(std::string& text, const std::vector<T>& list, std::size_t indent) {
    if (list.empty()) {
        text += "[]";
        return;
    }
    text += '[';
    for (std::size_t k = 0; k < list.size(); ++k) {
        text += k == 0 ? "\n" : ",\n";
        text.append(indent + 4, ' ');
        appendPretty(text, list[k], indent + 4);
    }
    text += '\n';
    text.append(indent, ' ');
    text += ']';
}

}  // namespace

template <class T>
void writeJson(const T& data, fs::path folder, std::string file) {
    std::string text;
    if constexpr (std::is_same_v<T, json>) {
        text = dumpText(data);
    } else {
        text.reserve(roomFor(data, 0));
        appendPretty(text, data, 0);
    }
    writeText(text, folder, file);
}

template void writeJson(const json&, fs::path, std::string);
template void writeJson(const std::vector<double>&, fs::path, std::string);
template void writeJson(const std::vector<std::vector<double>>&, fs::path, std::string);
template void writeJson(const std::vector<std::vector<std::vector<double>>>&, fs::path, std::string);

void writeLoadDelivery(const load_delivery& delivery, json& value, fs::path folder, std::string file) {
    value["maximum"] = delivery.maximum_value;
    value["span"] = delivery.span;
    value["section"] = delivery.section;
    value["position"] = delivery.position;
    value["load"] = delivery.load;
    writeJson(value, std::move(folder), std::move(file));
}

void writeCriticalValue(const Position3D& position, json& value, fs::path folder, std::string file) {
    value["span"] = position.i;
    value["section"] = position.j;
    value["alpha"] = position.k;
    value["value"] = position.val;
    writeJson(value, std::move(folder), std::move(file));
}

void writeLoadEnvelope(const Output::LoadEnvelope& envelope, const std::string& file, const fs::path& point_folder,
                       const fs::path& dist_folder, const fs::path& combined_folder) {
    // One value for the three files: every call sets all five keys, so each file
    // holds its own record only.
    json value;
    writeLoadDelivery(envelope.rectangular_load, value, dist_folder, file);
    writeLoadDelivery(envelope.point_load, value, point_folder, file);
    writeLoadDelivery(envelope.combined_load, value, combined_folder, file);
}

json structuralModel(const std::vector<double>& spans, const std::vector<double>& young_modulus,
                     const std::vector<double>& inertia, double step, const std::vector<double>& node_lengths,
                     std::size_t n_total_nodes) {
    json model;
    model["spans"] = spans;
    model["young_modulus"] = young_modulus;
    model["inertia"] = inertia;
    model["step"] = step;
    model["node_lengths"] = node_lengths;
    model["n_spans"] = spans.size();
    model["n_total_nodes"] = n_total_nodes;
    return model;
}

json supportMomentCriticalValue(const Position2D& position) {
    json value;
    value["span"] = position.i;
    value["alpha"] = position.j;
    value["value"] = position.val;
    return value;
}
