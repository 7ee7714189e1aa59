#pragma once
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sondravex/Hyperstatique.h"
#include "bindings/checked_members.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings.h"
#include "bindings/float_lists.h"

namespace sondravex {

// The beam refers to its E, I and L vectors, so the Python object owns them
// here. Declaration order matters: the beam is built after, and destroyed
// before, the vectors it refers to. Built in place and never copied or moved,
// since a copy's beam would still point at the original's vectors.
struct PyHyperstatique {
    std::vector<double> E;
    std::vector<double> I;
    std::vector<double> L;
    double steps;
    Hyperstatique hyperstatique;

    PyHyperstatique(std::vector<double> E_, std::vector<double> I_, std::vector<double> L_,
                    double steps_)
        : E(std::move(E_)), I(std::move(I_)), L(std::move(L_)), steps(steps_),
          hyperstatique(E, I, L, steps) {}

    PyHyperstatique(const PyHyperstatique&) = delete;
    PyHyperstatique& operator=(const PyHyperstatique&) = delete;
    PyHyperstatique(PyHyperstatique&&) = delete;
    PyHyperstatique& operator=(PyHyperstatique&&) = delete;
};

// Readers of the beam itself, not of its holder, so that any class whose
// native object holds a Hyperstatique can expose the same properties.
namespace hyperstatique_read {

inline std::size_t number_of_spans(const Hyperstatique& h) { return h.number_of_spans; }
inline double steps(const Hyperstatique& h) { return h.steps; }
inline const std::vector<double>& L_spans(const Hyperstatique& h) { return *h.L_spans; }
inline const std::vector<double>& E_spans(const Hyperstatique& h) { return *h.E_spans; }
inline const std::vector<double>& I_spans(const Hyperstatique& h) { return *h.I_spans; }
inline const Hyperstatique::VV& support_moment(const Hyperstatique& h) { return h.support_moment; }
inline const Hyperstatique::VV& span_node_positions(const Hyperstatique& h) {
    return h.span_node_positions;
}

}  // namespace hyperstatique_read

inline const Hyperstatique& beamOf(const PyHyperstatique& h) { return h.hyperstatique; }

// The beam readers as properties of a holder class; beamOf(holder) gives its
// beam. Two groups, since Hyperstatique lists its flexibilities between them.
template <class Holder>
void def_beam_spans(pybind11::class_<Holder>& c) {
    namespace rd = hyperstatique_read;
    c.def_property_readonly("number_of_spans", [](const Holder& h) { return rd::number_of_spans(beamOf(h)); })
        .def_property_readonly("steps", [](const Holder& h) { return rd::steps(beamOf(h)); })
        .def_property_readonly("L_spans", [](const Holder& h) -> const auto& { return rd::L_spans(beamOf(h)); })
        .def_property_readonly("E_spans", [](const Holder& h) -> const auto& { return rd::E_spans(beamOf(h)); })
        .def_property_readonly("I_spans", [](const Holder& h) -> const auto& { return rd::I_spans(beamOf(h)); });
}

template <class Holder>
void def_beam_grid(pybind11::class_<Holder>& c) {
    namespace rd = hyperstatique_read;
    c.def_property_readonly("support_moment",
                            [](const Holder& h) -> const auto& { return rd::support_moment(beamOf(h)); })
        .def_property_readonly("span_node_positions",
                               [](const Holder& h) -> const auto& { return rd::span_node_positions(beamOf(h)); });
}

// A curve family has a row of up to total_nodes + 1 values for each section,
// and every grid point is a section.
inline void require_family_memory(const Hyperstatique& beam, const char* who) {
    const double T = static_cast<double>(beam.total_nodes);
    require_result_memory(who, T, T + 1.0);
}

inline void register_hyperstatique(pybind11::module_& m) {
    namespace py = pybind11;
    using H = PyHyperstatique;
    py::class_<H> c(m, "Hyperstatique", doc::hyperstatique);
    c.def(py::init([](std::vector<double> E, std::vector<double> I, std::vector<double> L, double steps) {
              return std::make_unique<H>(std::move(E), std::move(I), std::move(L), steps);
          }),
          py::arg("E"), py::arg("I"), py::arg("L"), py::arg("steps"));
    def_beam_spans(c);
    c.def_property_readonly("a_spans", [](const H& h) -> const auto& { return h.hyperstatique.a_spans; })
        .def_property_readonly("b_spans", [](const H& h) -> const auto& { return h.hyperstatique.b_spans; })
        .def_property_readonly("c_spans", [](const H& h) -> const auto& { return h.hyperstatique.c_spans; })
        .def_property_readonly("phy", [](const H& h) -> const auto& { return h.hyperstatique.phy; })
        .def_property_readonly("phy_prime", [](const H& h) -> const auto& { return h.hyperstatique.phy_prime; });
    def_beam_grid(c);
    c.def_property_readonly("total_nodes", [](const H& h) { return h.hyperstatique.total_nodes; })
        .def("bending_moments", [](const H& h) {
            require_family_memory(h.hyperstatique, "Hyperstatique::BendingMoments");
            return h.hyperstatique.BendingMoments();
        })
        .def("rotation", [](const H& h) {
            require_family_memory(h.hyperstatique, "Hyperstatique::Rotation");
            return h.hyperstatique.Rotation();
        })
        .def("shear_force",
             [](const H& h, bool get_all_abscissa) {
                 require_family_memory(h.hyperstatique, "Hyperstatique::ShearForce");
                 return h.hyperstatique.ShearForce(get_all_abscissa);
             },
             py::arg("get_all_abscissa") = false)
        .def("deflection", [](const H& h) {
            require_family_memory(h.hyperstatique, "Hyperstatique::Deflection");
            return h.hyperstatique.Deflection();
        })
        .def("points_x_coordinates",
             [](const H& h, const Hyperstatique::VV& positions) {
                 return h.hyperstatique.PointsXCoordinates(positions);
             },
             py::arg("positions"))
        .def("__repr__", [](const H& h) {
            return "<Hyperstatique number_of_spans=" +
                   std::to_string(h.hyperstatique.number_of_spans) + ">";
        });
    refuse_unconstructed<H>();
}

}  // namespace sondravex
