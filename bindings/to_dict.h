#pragma once
// Records reach Python as plain dicts, never as bound objects, so that a caller
// can keep, change or serialise a result without touching the engine's copy.
// Keys are inserted in the record's field order; nested maps keep the native
// map's byte-wise key order. Every value is converted afresh.

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "Sondravex/Output.h"
#include "Sondravex/Records.h"
#include "Sondravex/io/ProjectPaths.h"
#include "bindings/float_lists.h"

namespace sondravex {

inline pybind11::dict toDict(const load& l) {
    namespace py = pybind11;
    py::dict d;
    d["intensity"] = py::cast(l.intensity);
    d["length"] = py::cast(l.length);
    d["name"] = py::cast(l.name);
    return d;
}

// The two-key form of a Position1D, shared by Position1D.to_dict and the
// plural sweeps of Loading (which return a Position1D as a dict).
inline pybind11::dict maxPositionValue(const Position1D& p) {
    pybind11::dict d;
    d["max_position"] = pybind11::cast(p.max_position);
    d["value"] = pybind11::cast(p.value);
    return d;
}

inline pybind11::dict toDict(const Position2D& p) {
    namespace py = pybind11;
    py::dict d;
    d["i"] = py::cast(p.i);
    d["j"] = py::cast(p.j);
    d["val"] = py::cast(p.val);
    return d;
}

inline pybind11::dict toDict(const Position3D& p) {
    namespace py = pybind11;
    py::dict d;
    d["i"] = py::cast(p.i);
    d["j"] = py::cast(p.j);
    d["k"] = py::cast(p.k);
    d["val"] = py::cast(p.val);
    return d;
}

inline pybind11::dict toDict(const CombineLoadPosition& c) {
    namespace py = pybind11;
    py::dict d;
    d["max_position"] = py::cast(c.max_position);
    d["position"] = py::cast(c.position);
    d["value"] = py::cast(c.value);
    d["addition"] = py::cast(c.addition);
    return d;
}

inline pybind11::dict toDict(const load_delivery& r) {
    namespace py = pybind11;
    py::dict d;
    d["load"] = py::cast(r.load);
    d["span"] = py::cast(r.span);
    d["section"] = py::cast(r.section);
    d["maximum_value"] = py::cast(r.maximum_value);
    d["position"] = py::cast(r.position);
    return d;
}

// Results made of three envelope records (a critical section's, an Output's
// load envelope): the point, distributed and combined record, under their names.
template <class Result>
using DeliveryFields = std::array<std::pair<const char*, load_delivery Result::*>, 3>;

template <class Result>
pybind11::dict deliveriesToDict(const Result& r, const DeliveryFields<Result>& fields) {
    pybind11::dict d;
    for (const auto& [name, member] : fields)
        d[name] = toDict(r.*member);
    return d;
}

// The three records as dict-valued properties, then to_dict, in that order.
template <class Result>
void def_deliveries(pybind11::class_<Result>& c, const DeliveryFields<Result>& fields, const char* to_dict_doc) {
    for (const auto& [name, member] : fields) {
        const auto field = member;
        c.def_property_readonly(name, [field](const Result& r) { return toDict(r.*field); });
    }
    c.def("to_dict", [fields](const Result& r) { return deliveriesToDict(r, fields); }, to_dict_doc);
}

inline const DeliveryFields<Output::LoadEnvelope> kLoadEnvelopeFields = {{
    {"point_load", &Output::LoadEnvelope::point_load},
    {"rectangular_load", &Output::LoadEnvelope::rectangular_load},
    {"combined_load", &Output::LoadEnvelope::combined_load},
}};

inline pybind11::dict toDict(const Output::LoadEnvelope& e) { return deliveriesToDict(e, kLoadEnvelopeFields); }

// The 22 folders of the export tree in field order: the order of the Python
// properties and of the dict keys alike.
inline constexpr std::array<std::pair<const char*, std::filesystem::path ProjectPaths::*>, 22>
    kProjectPathFields = {{
        {"root", &ProjectPaths::root},
        {"input", &ProjectPaths::input},
        {"influence_lines", &ProjectPaths::influence_lines},
        {"critical_values", &ProjectPaths::critical_values},
        {"load_envelopes", &ProjectPaths::load_envelopes},
        {"load_positioning", &ProjectPaths::load_positioning},
        {"env_global", &ProjectPaths::env_global},
        {"env_global_point", &ProjectPaths::env_global_point},
        {"env_global_dist", &ProjectPaths::env_global_dist},
        {"env_global_combined", &ProjectPaths::env_global_combined},
        {"env_critical", &ProjectPaths::env_critical},
        {"env_critical_point", &ProjectPaths::env_critical_point},
        {"env_critical_dist", &ProjectPaths::env_critical_dist},
        {"env_critical_combined", &ProjectPaths::env_critical_combined},
        {"pos_global", &ProjectPaths::pos_global},
        {"pos_global_point", &ProjectPaths::pos_global_point},
        {"pos_global_dist", &ProjectPaths::pos_global_dist},
        {"pos_global_combined", &ProjectPaths::pos_global_combined},
        {"pos_critical", &ProjectPaths::pos_critical},
        {"pos_critical_point", &ProjectPaths::pos_critical_point},
        {"pos_critical_dist", &ProjectPaths::pos_critical_dist},
        {"pos_critical_combined", &ProjectPaths::pos_critical_combined},
    }};

inline pybind11::dict toDict(const ProjectPaths& p) {
    pybind11::dict d;
    for (const auto& [name, member] : kProjectPathFields)
        d[name] = pybind11::cast(p.*member);
    return d;
}

inline pybind11::list loadsToList(const std::vector<load>& loads) {
    pybind11::list out;
    for (const load& l : loads) {
        out.append(toDict(l));
    }
    return out;
}

// Number texts of the __repr__ methods: "%f" for doubles (six decimals, no
// exponent, however large the value), plain decimal for indices and counts.
inline std::string reprNumber(double v) {
    char small[64];
    const int n = std::snprintf(small, sizeof small, "%f", v);
    if (n < 0) {
        return std::string();
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        return std::string(small, static_cast<std::size_t>(n));
    }
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", v);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

inline std::string reprNumber(std::size_t v) { return std::to_string(v); }

}  // namespace sondravex
