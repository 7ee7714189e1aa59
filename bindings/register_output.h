#pragma once
// The results side as Python classes: the export folder tree, the load envelope
// record (registered, never handed out: envelopes reach Python as dicts) and
// the results object on its holder.
//
// Every member forwards to one native operation with the interpreter lock held
// throughout, also while the waves of tasks run: the tasks touch no Python
// object, and releasing the lock would let two Python threads race on one Output.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "Sondravex/Output.h"
#include "Sondravex/Records.h"
#include "Sondravex/io/ProjectPaths.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings_output.h"
#include "bindings/float_lists.h"
#include "bindings/register_hyperstatique.h"
#include "bindings/to_dict.h"

namespace sondravex {

// Laid out like PyHyperstatique, for the same reason: the beam part of the
// Output refers to E, I and L, so the holder owns them, declared before the
// Output built on them (and so destroyed after it), and is never copied or moved.
struct PyOutput {
    std::vector<double> E;
    std::vector<double> I;
    std::vector<double> L;
    double steps;
    Output output;

    PyOutput(std::vector<double> E_, std::vector<double> I_, std::vector<double> L_, double steps_,
             std::filesystem::path root)
        : E(std::move(E_)), I(std::move(I_)), L(std::move(L_)), steps(steps_),
          output(E, I, L, steps, std::move(root)) {}

    PyOutput(const PyOutput&) = delete;
    PyOutput& operator=(const PyOutput&) = delete;
    PyOutput(PyOutput&&) = delete;
    PyOutput& operator=(PyOutput&&) = delete;
};

inline const Hyperstatique& beamOf(const PyOutput& h) { return h.output; }

// One read-only property per record field of the Output, each read as a fresh dict.
template <class Record, std::size_t N>
void def_dict_properties(pybind11::class_<PyOutput>& c,
                         const std::pair<const char*, Record Output::*> (&fields)[N]) {
    for (const auto& [name, field] : fields)
        c.def_property_readonly(name, [field](const PyOutput& h) { return toDict(h.output.*field); });
}

inline void register_project_paths(pybind11::module_& m) {
    namespace py = pybind11;
    py::class_<ProjectPaths> c(m, "ProjectPaths", doc::project_paths);
    c.def(py::init([](std::filesystem::path root) { return std::make_unique<ProjectPaths>(std::move(root)); }),
          py::arg("root"));
    for (const auto& [name, member] : kProjectPathFields) {
        const auto field = member;
        c.def_property_readonly(name, [field](const ProjectPaths& p) { return p.*field; });
    }
    c.def("create_all", &ProjectPaths::createAll, doc::project_paths_create_all)
        .def("to_dict", [](const ProjectPaths& p) { return toDict(p); }, doc::project_paths_to_dict);
    refuse_unconstructed<ProjectPaths>();
}

// Registered for inspection only: no constructor, and no member returns one.
inline void register_load_envelope(pybind11::module_& m) {
    namespace py = pybind11;
    using Envelope = Output::LoadEnvelope;
    py::class_<Envelope> c(m, "LoadEnvelope", doc::load_envelope);
    def_deliveries(c, kLoadEnvelopeFields, doc::load_envelope_to_dict);
    c.def("__repr__", [](const Envelope& e) {
        return "<LoadEnvelope point_load.maximum_value=" + reprNumber(e.point_load.maximum_value) +
               " rectangular_load.maximum_value=" + reprNumber(e.rectangular_load.maximum_value) +
               " combined_load.maximum_value=" + reprNumber(e.combined_load.maximum_value) + ">";
    });
    refuse_unconstructed<Envelope>();
}

inline void register_output(pybind11::module_& m) {
    namespace py = pybind11;
    using H = PyOutput;
    using VVV = Hyperstatique::VVV;
    py::class_<H> c(m, "Output", doc::output);
    // The default root is the empty path; as a pathlib.Path it reads ".", and
    // "." is what reaches the native constructor.
    c.def(py::init([](std::vector<double> E, std::vector<double> I, std::vector<double> L, double steps,
                      std::filesystem::path root) {
              return std::make_unique<H>(std::move(E), std::move(I), std::move(L), steps, std::move(root));
          }),
          py::arg("E"), py::arg("I"), py::arg("L"), py::arg("steps"), py::arg("root") = std::filesystem::path())
        .def("compute", [](H& h, bool force) { h.output.compute(force); }, py::arg("force") = false)
        .def_property_readonly("is_computed", [](const H& h) { return h.output.is_computed; });
    // Each export raises the first file that failed, once every file that could
    // be written is; none returns anything.
    c.def("export_critical_values", [](H& h) { h.output.exportCriticalValues(); })
        .def("export_influence_lines", [](H& h) { h.output.exportInfluenceLines(); })
        .def("export_load_envelopes", [](H& h) { h.output.exportLoadEnvelopes(); })
        .def("export_all", [](H& h) { h.output.exportAll(); });
    c.def("set_loads",
          [](H& h, const std::vector<load>& point_loads, const std::vector<load>& distrib_loads) {
              h.output.setLoads(point_loads, distrib_loads);
          },
          py::arg("point_loads"), py::arg("distrib_loads"), doc::output_set_loads)
        .def("compute_load_envelopes", [](H& h, bool force) { h.output.computeLoadEnvelopes(force); },
             py::arg("force") = false, doc::output_compute_load_envelopes)
        .def_property_readonly("is_load_envelopes_computed",
                               [](const H& h) { return h.output.is_load_envelopes_computed; });
    // A family read is weighed with its Python lists before any is made.
    const std::pair<const char*, VVV Output::*> families[] = {
        {"BM", &Output::BM},
        {"SF", &Output::SF},
        {"Def", &Output::Def},
        {"Rot", &Output::Rot},
        {"shear_force_all_abscissa", &Output::shear_force_all_abscissa},
    };
    for (const auto& [name, field] : families) {
        const std::string who = std::string("Output::") + name;
        c.def_property_readonly(name, [field, who](const H& h) -> const VVV& {
            require_family_memory(h.output, who.c_str());
            return h.output.*field;
        });
    }
    c.def_property_readonly("X", [](const H& h) -> const std::vector<double>& { return h.output.X; })
        .def_property_readonly("node_lengths",
                               [](const H& h) -> const std::vector<double>& { return h.output.node_lengths; });
    const std::pair<const char*, Position3D Output::*> extremes[] = {
        {"bending_moment_max_positions", &Output::bending_moment_max_positions},
        {"deflection_max_positions", &Output::deflection_max_positions},
        {"rotation_max_positions", &Output::rotation_max_positions},
        {"shear_force_max_positions", &Output::shear_force_max_positions},
    };
    def_dict_properties(c, extremes);
    c.def_property_readonly("support_moment_max_positions",
                            [](const H& h) { return toDict(h.output.support_moment_max_positions); });
    const std::pair<const char*, Output::LoadEnvelope Output::*> envelopes[] = {
        {"bending_moment_general_envelope", &Output::bending_moment_general_envelope},
        {"shear_force_general_envelope", &Output::shear_force_general_envelope},
        {"deflection_general_envelope", &Output::deflection_general_envelope},
        {"rotation_general_envelope", &Output::rotation_general_envelope},
        {"bending_moment_critical_envelope", &Output::bending_moment_critical_envelope},
        {"shear_force_critical_envelope", &Output::shear_force_critical_envelope},
        {"deflection_critical_envelope", &Output::deflection_critical_envelope},
        {"rotation_critical_envelope", &Output::rotation_critical_envelope},
    };
    def_dict_properties(c, envelopes);
    c.def_property_readonly("paths", [](const H& h) { return toDict(h.output.paths); });
    def_beam_spans(c);
    def_beam_grid(c);
    c.def("__repr__", [](const H& h) {
        return "<Output number_of_spans=" + reprNumber(h.output.number_of_spans) +
               " computed=" + (h.output.is_computed ? "True" : "False") + ">";
    });
    refuse_unconstructed<H>();
}

}  // namespace sondravex
