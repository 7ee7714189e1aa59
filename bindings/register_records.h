/*
 * Registers six record types on a module. Only Load checks its data: its constructor runs
 * require_finite on the assembled record and its intensity and length setters come from
 * finite_setter, while every other field, Load's name included, is a plain def_readwrite taking
 * any value of its type. Each to_dict delegates to a to_dict.h helper and each __repr__ formats
 * numbers with reprNumber. Load must be registered before any bound method taking a list of loads
 * is called, since each element converts to the native type.
 */
#pragma once
// The plain load and result records as Python classes: constructible, every
// field a read-write property, a dict form and (but for CombineLoadPosition)
// a short repr. The engine's own results never come back as these objects.

#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Sondravex/Records.h"
#include "bindings/checked_members.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings_loading.h"
#include "bindings/float_lists.h"
#include "bindings/to_dict.h"

namespace sondravex {

inline void register_load(pybind11::module_& m) {
    namespace py = pybind11;
    py::class_<load>(m, "Load", doc::load)
        .def(py::init([](std::vector<double> intensity, std::vector<double> length, std::string name) {
                 // Aggregate initialisation follows load's member order, intensity, length, name,
                 // so reordering those members could swap intensity and length without any compile
                 // error.
                 load l{std::move(intensity), std::move(length), std::move(name)};
                 // The check runs on the whole record before it is returned, so a rejected Load
                 // raises from the constructor and no Python object is created.
                 require_finite("Load::Load", std::string(), l);
                 return l;
             }),
             py::arg("intensity"), py::arg("length"), py::arg("name") = std::string())
        .def_property("intensity", [](const load& l) { return l.intensity; },
                      finite_setter<load>(&load::intensity, "Load::intensity"))
        .def_property("length", [](const load& l) { return l.length; },
                      finite_setter<load>(&load::length, "Load::length"))
        .def_readwrite("name", &load::name)
        .def("to_dict", [](const load& l) { return toDict(l); }, doc::load_to_dict)
        .def("__repr__", [](const load& l) {
            // The name is inserted unquoted and n_points counts intensity entries only: Load([1,
            // 2], [0, 3], "axle") prints as <Load name=axle n_points=2>.
            return "<Load name=" + l.name + " n_points=" + reprNumber(l.intensity.size()) + ">";
        });
    refuse_unconstructed<load>();
}

// Fields are unchecked here; to_dict shares maxPositionValue with Loading's plural sweeps, so both
// give the same two keys.
inline void register_position1d(pybind11::module_& m) {
    namespace py = pybind11;
    py::class_<Position1D>(m, "Position1D")
        .def(py::init<>())
        .def_readwrite("max_position", &Position1D::max_position)
        .def_readwrite("value", &Position1D::value)
        .def("to_dict", [](const Position1D& p) { return maxPositionValue(p); }, doc::position1d_to_dict)
        .def("__repr__", [](const Position1D& p) {
            // Each value goes through the reprNumber overload for its type: doubles print with six
            // decimals, 2.5 as 2.500000, indices and counts as plain integers.
            return "<Position1D max_position=" + reprNumber(p.max_position) + " value=" + reprNumber(p.value) +
                   ">";
        });
    refuse_unconstructed<Position1D>();
}

inline void register_position2d(pybind11::module_& m) {
    namespace py = pybind11;
    py::class_<Position2D>(m, "Position2D")
        .def(py::init<>())
        .def_readwrite("i", &Position2D::i)
        .def_readwrite("j", &Position2D::j)
        .def_readwrite("val", &Position2D::val)
        .def("to_dict", [](const Position2D& p) { return toDict(p); }, doc::position2d_to_dict)
        .def("__repr__", [](const Position2D& p) {
            return "<Position2D i=" + reprNumber(p.i) + " j=" + reprNumber(p.j) + " val=" + reprNumber(p.val) +
                   ">";
        });
    refuse_unconstructed<Position2D>();
}

inline void register_position3d(pybind11::module_& m) {
    namespace py = pybind11;
    // Same pattern as Position2D with k placed between j and val, in the properties, the dict and
    // the repr alike.
    py::class_<Position3D>(m, "Position3D")
        .def(py::init<>())
        .def_readwrite("i", &Position3D::i)
        .def_readwrite("j", &Position3D::j)
        .def_readwrite("k", &Position3D::k)
        .def_readwrite("val", &Position3D::val)
        .def("to_dict", [](const Position3D& p) { return toDict(p); }, doc::position3d_to_dict)
        .def("__repr__", [](const Position3D& p) {
            return "<Position3D i=" + reprNumber(p.i) + " j=" + reprNumber(p.j) + " k=" + reprNumber(p.k) +
                   " val=" + reprNumber(p.val) + ">";
        });
    refuse_unconstructed<Position3D>();
}

// No __repr__ of its own: the interpreter's default one is kept.
inline void register_combine_load_position(pybind11::module_& m) {
    namespace py = pybind11;
    // to_dict emits max_position, position, value and addition in that order; every field is
    // written without checks.
    py::class_<CombineLoadPosition>(m, "CombineLoadPosition")
        .def(py::init<>())
        .def_readwrite("max_position", &CombineLoadPosition::max_position)
        .def_readwrite("position", &CombineLoadPosition::position)
        .def_readwrite("value", &CombineLoadPosition::value)
        .def_readwrite("addition", &CombineLoadPosition::addition)
        .def("to_dict", [](const CombineLoadPosition& c) { return toDict(c); },
             doc::combine_load_position_to_dict);
    refuse_unconstructed<CombineLoadPosition>();
}

inline void register_load_delivery(pybind11::module_& m) {
    namespace py = pybind11;
    // load is exposed with def_readwrite, and reading it yields a converted copy, so appending to
    // it from Python leaves the record unchanged; assign a whole new list instead.
    py::class_<load_delivery>(m, "LoadDelivery", doc::load_delivery)
        .def(py::init<>())
        .def_readwrite("load", &load_delivery::load)
        .def_readwrite("span", &load_delivery::span)
        .def_readwrite("section", &load_delivery::section)
        .def_readwrite("maximum_value", &load_delivery::maximum_value)
        .def_readwrite("position", &load_delivery::position)
        .def("to_dict", [](const load_delivery& r) { return toDict(r); }, doc::load_delivery_to_dict)
        .def("__repr__", [](const load_delivery& r) {
            // n_loads is the size of r.load; the load entries themselves appear only in to_dict.
            return "<LoadDelivery span=" + reprNumber(r.span) + " section=" + reprNumber(r.section) +
                   " maximum_value=" + reprNumber(r.maximum_value) + " position=" + reprNumber(r.position) +
                   " n_loads=" + reprNumber(r.load.size()) + ">";
        });
    refuse_unconstructed<load_delivery>();
}

}  // namespace sondravex
