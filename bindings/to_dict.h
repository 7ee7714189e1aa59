#pragma once
// Records reach Python as plain dicts, never as bound objects, so that a caller
// can keep, change or serialise a result without touching the engine's copy.
// Keys are inserted in the record's field order; nested maps keep the native
// map's byte-wise key order. Every value is converted afresh.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Sondravex/Records.h"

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
