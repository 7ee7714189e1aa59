/*
 * Registers three Python classes on a module: Configuration, with a default constructor, settable
 * fields and a dict export; CriticalSectionResult, with no constructor; and Loading, built from
 * curves, positions, spans and load lists. Numeric fields are written through setters that
 * finite_setter makes from a member pointer and a qualified name. Loading's results leave as dicts
 * from the to_dict.h helpers, except one_point_load and one_rectangular_load, which return
 * whatever pybind11 makes of the native value. The load-list parameters convert each element to
 * the native load type, so the Load class must be registered before any of them is called.
 */
#pragma once
// Configuration, the critical-section record and Loading as Python classes.
//
// Natively Loading derives from Configuration, but the Python Loading is not a
// Configuration: it shows only the three inherited fields the envelopes use
// (the two load lists under their *_inputs names), since steps, inertie and
// young_module are carried data no computation of a Loading reads.
// Load lists are asymmetric on purpose: written as Load objects (copied),
// read back as plain dicts, so no Python object ever aliases engine storage.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Sondravex/Configuration.h"
#include "Sondravex/Loading.h"
#include "Sondravex/Records.h"
#include "bindings/checked_members.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings_loading.h"
#include "bindings/float_lists.h"
#include "bindings/to_dict.h"

namespace sondravex {

// One table drives both the CriticalSectionResult properties and its dict, so an attribute name
// and the matching key are always the same text; the array order, point then rect then combined,
// is the key order of every dict built from it.
inline const DeliveryFields<Loading::CriticalSectionResult> kCriticalSectionFields = {{
    {"point", &Loading::CriticalSectionResult::point},
    {"rect", &Loading::CriticalSectionResult::rect},
    {"combined", &Loading::CriticalSectionResult::combined},
}};

// Gives {"point": ..., "rect": ..., "combined": ...}, each value the five-key dict of one
// load_delivery (load, span, section, maximum_value, position); compute_critical_section returns
// this form.
inline pybind11::dict toDict(const Loading::CriticalSectionResult& r) {
    return deliveriesToDict(r, kCriticalSectionFields);
}

// Each field getter returns a value that pybind11 converts afresh, so mutating a list read from it
// leaves the object unchanged; only assigning the attribute reaches the setter.
inline void register_configuration(pybind11::module_& m) {
    namespace py = pybind11;
    // The py::arg names of load_from_data bind to loadFromData's parameters by position, so they
    // follow its order, young_module before inertie, and must be kept in step with the native
    // signature.
    py::class_<Configuration>(m, "Configuration", doc::configuration)
        .def(py::init<>())
        .def_property("spans", [](const Configuration& c) { return c.spans; },
                      finite_setter<Configuration>(&Configuration::spans, "Configuration::spans"))
        .def_property("steps", [](const Configuration& c) { return c.steps; },
                      finite_setter<Configuration>(&Configuration::steps, "Configuration::steps"))
        .def_property("inertie", [](const Configuration& c) { return c.inertie; },
                      finite_setter<Configuration>(&Configuration::inertie, "Configuration::inertie"))
        .def_property("young_module", [](const Configuration& c) { return c.young_module; },
                      finite_setter<Configuration>(&Configuration::young_module, "Configuration::young_module"))
        .def_property(
            "point_loads", [](const Configuration& c) { return loadsToList(c.point_loads); },
            [](Configuration& c, std::vector<load> loads) { c.point_loads = std::move(loads); },
            doc::configuration_point_loads)
        .def_property(
            "distrib_loads", [](const Configuration& c) { return loadsToList(c.distrib_loads); },
            [](Configuration& c, std::vector<load> loads) { c.distrib_loads = std::move(loads); },
            doc::configuration_distrib_loads)
        .def("load_from_data", &Configuration::loadFromData, py::arg("spans"), py::arg("steps"),
             py::arg("young_module"), py::arg("inertie"), py::arg("point_loads"), py::arg("distrib_loads"))
        .def(
            "to_dict",
            [](const Configuration& c) {
                // Keys are inserted in this order, which Python dicts keep: inertie precedes
                // young_module here although load_from_data takes them the other way round.
                py::dict d;
                d["spans"] = py::cast(c.spans);
                d["steps"] = py::cast(c.steps);
                d["inertie"] = py::cast(c.inertie);
                d["young_module"] = py::cast(c.young_module);
                d["point_loads"] = loadsToList(c.point_loads);
                d["distrib_loads"] = loadsToList(c.distrib_loads);
                return d;
            },
            doc::configuration_to_dict);
    refuse_unconstructed<Configuration>();
}

// Registered for inspection only: no constructor, and no member returns one.
inline void register_critical_section_result(pybind11::module_& m) {
    namespace py = pybind11;
    using Result = Loading::CriticalSectionResult;
    py::class_<Result> c(m, "CriticalSectionResult", doc::critical_section_result);
    // Adds the three read-only properties from kCriticalSectionFields, each building a new dict on
    // every read, then to_dict with the same keys.
    def_deliveries(c, kCriticalSectionFields, doc::critical_section_result_to_dict);
    refuse_unconstructed<Result>();
}

// The span and section parameters of the lambdas below are std::size_t, so a negative Python int
// fails argument conversion with a TypeError before any native code runs.
inline void register_loading(pybind11::module_& m) {
    namespace py = pybind11;
    using Curves = std::vector<std::vector<std::vector<double>>>;
    using Rows = std::vector<std::vector<double>>;
    using Loads = std::vector<load>;
    py::class_<Loading>(m, "Loading", doc::loading)
        // The envelopes are computed here, before the Python object exists.
        .def(py::init([](Curves curves, std::vector<double> position, Rows span_node_positions,
                         const std::vector<double>& spans, const Loads& point_loads, const Loads& distrib_loads) {
                 // pybind11 has already converted each Python sequence into a native vector, so
                 // the by-value arguments are moved on rather than copied again; spans and the two
                 // load lists go by const reference.
                 return std::make_unique<Loading>(std::move(curves), std::move(position),
                                                  std::move(span_node_positions), spans, point_loads,
                                                  distrib_loads);
             }),
             py::arg("curves"), py::arg("position"), py::arg("span_node_positions"), py::arg("spans"),
             py::arg("point_loads"), py::arg("distrib_loads"))
        .def_property_readonly("rectangular_load", [](const Loading& l) { return toDict(l.rectangular_load); })
        .def_property_readonly("point_load", [](const Loading& l) { return toDict(l.point_load); })
        .def_property_readonly("combined_load", [](const Loading& l) { return toDict(l.combined_load); })
        .def_property(
            "spans", [](const Loading& l) { return l.spans; },
            finite_setter<Loading>(&Loading::spans, "Loading::spans"))
        // Rewriting a load list recomputes nothing: the three envelopes keep
        // their construction-time values, the per-section methods see the new list.
        .def_property(
            "point_load_inputs", [](const Loading& l) { return loadsToList(l.point_loads); },
            [](Loading& l, Loads loads) { l.point_loads = std::move(loads); }, doc::loading_point_load_inputs)
        .def_property(
            "distrib_load_inputs", [](const Loading& l) { return loadsToList(l.distrib_loads); },
            [](Loading& l, Loads loads) { l.distrib_loads = std::move(loads); }, doc::loading_distrib_load_inputs)
        .def("one_point_load", &Loading::onePointLoad, py::arg("intensity"), py::arg("span"), py::arg("section"),
             py::arg("alpha"))
        .def(
            "plural_point_load",
            [](const Loading& l, const std::vector<double>& intensity, const std::vector<double>& length,
               std::size_t span, std::size_t section) {
                // The sweep's Position1D becomes the same two-key dict as Position1D.to_dict,
                // {"max_position": ..., "value": ...}, instead of a bound object.
                return maxPositionValue(l.pluralPointLoad(intensity, length, span, section));
            },
            py::arg("intensity"), py::arg("length"), py::arg("span"), py::arg("section"), doc::loading_plural)
        .def("one_rectangular_load", &Loading::oneRectangularLoad, py::arg("intensity"), py::arg("span"),
             py::arg("section"), py::arg("begin"), py::arg("end"))
        .def(
            "plural_rectangular_load",
            [](const Loading& l, const std::vector<double>& intensity, const std::vector<double>& length,
               std::size_t span, std::size_t section) {
                // Same wrapping and argument order as plural_point_load, applied to
                // pluralRectangularLoad's result.
                return maxPositionValue(l.pluralRectangularLoad(intensity, length, span, section));
            },
            py::arg("intensity"), py::arg("length"), py::arg("span"), py::arg("section"), doc::loading_plural)
        .def(
            "combined_load_at",
            [](const Loading& l, std::size_t span, std::size_t section) {
                // Which toDict overload applies is fixed by combinedLoadAt's return type, and that
                // overload decides the keys of the dict handed back.
                return toDict(l.combinedLoadAt(span, section));
            },
            py::arg("span"), py::arg("section"), doc::loading_combined_load_at)
        .def(
            "compute_critical_section",
            [](const Loading& l, std::size_t span) { return toDict(l.computeCriticalSection(span)); },
            py::arg("span"), doc::loading_compute_critical_section);
    refuse_unconstructed<Loading>();
}

}  // namespace sondravex
