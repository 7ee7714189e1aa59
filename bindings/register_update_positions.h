#pragma once
// UpdatePositions as a Python class: thin forwarders to the native object,
// which owns its copy of the lines and its path tree. results is rebuilt as
// fresh nested dicts and lists of str on every read.

#include <filesystem>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "Sondravex/io/UpdatePositions.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings_positioning.h"
#include "bindings/float_lists.h"

namespace sondravex {

inline void register_update_positions(pybind11::module_& m) {
    namespace py = pybind11;
    py::class_<UpdatePositions>(m, "UpdatePositions", doc::update_positions)
        .def(py::init<std::filesystem::path, const std::vector<std::string>&>(), py::arg("root"),
             py::arg("input_lines"))
        .def("compute", &UpdatePositions::compute, py::arg("force") = false)
        .def_property_readonly("is_computed", &UpdatePositions::isComputed)
        // Cast straight from the native map: no intermediate native copy.
        .def_property_readonly("results", [](const UpdatePositions& u) { return py::cast(u.getResults()); })
        .def("write_all", &UpdatePositions::writeAll, doc::update_positions_write_all)
        .def("run", &UpdatePositions::run, doc::update_positions_run);
    refuse_unconstructed<UpdatePositions>();
}

}  // namespace sondravex
