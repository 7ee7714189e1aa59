#pragma once
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Sondravex/Isostatique.h"
#include "bindings/checked_members.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings.h"
#include "bindings/float_lists.h"

namespace sondravex {

// An influence matrix has a row of up to n + 1 values for each of the n nodes;
// the influence line of one section is one such row.
inline double node_count(const Isostatique& s) { return static_cast<double>(s.node_positions.size()); }
inline void require_matrix_memory(const Isostatique& s, const char* who) {
    require_result_memory(who, node_count(s), node_count(s) + 1.0);
}
inline void require_row_memory(const Isostatique& s, const char* who) {
    require_result_memory(who, 1.0, node_count(s) + 1.0);
}

// The native span copies its four inputs, so it needs no holder.
inline void register_isostatique(pybind11::module_& m) {
    namespace py = pybind11;
    py::class_<Isostatique>(m, "Isostatique", doc::isostatique)
        .def(py::init<double, double, double, double>(), py::arg("E"), py::arg("I"), py::arg("L"),
             py::arg("steps"))
        .def_readonly("E", &Isostatique::E)
        .def_readonly("I", &Isostatique::I)
        .def_readonly("L", &Isostatique::L)
        .def_readonly("steps", &Isostatique::steps)
        .def_readonly("a", &Isostatique::a)
        .def_readonly("b", &Isostatique::b)
        .def_readonly("c", &Isostatique::c)
        .def_readonly("node_positions", &Isostatique::node_positions)
        .def_readonly("omega_second", &Isostatique::omega_second)
        .def_readonly("omega_prime", &Isostatique::omega_prime)
        .def("eq_shear_force",
             [](const Isostatique& s, double x, bool return_abscissa) {
                 require_row_memory(s, "Isostatique::EqShearForce");
                 return s.EqShearForce(x, return_abscissa);
             },
             py::arg("x"), py::arg("return_abscissa"))
        .def("shear_force", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::ShearForce");
            return s.ShearForce();
        })
        .def("shear_force_abscissa", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::ShearForceAbscissa");
            return s.ShearForceAbscissa();
        })
        .def("eq_bending_moment",
             [](const Isostatique& s, double x) {
                 require_row_memory(s, "Isostatique::EqBendingMoment");
                 return s.EqBendingMoment(x);
             },
             py::arg("x"))
        .def("bending_moment", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::BendingMoment");
            return s.BendingMoment();
        })
        .def("eq_deflection",
             [](const Isostatique& s, double x) {
                 require_row_memory(s, "Isostatique::EqDeflection");
                 return s.EqDeflection(x);
             },
             py::arg("x"))
        .def("deflection", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::Deflection");
            return s.Deflection();
        })
        .def("eq_rotation",
             [](const Isostatique& s, double x) {
                 require_row_memory(s, "Isostatique::EqRotation");
                 return s.EqRotation(x);
             },
             py::arg("x"))
        .def("rotation", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::Rotation");
            return s.Rotation();
        });
    refuse_unconstructed<Isostatique>();
}

}  // namespace sondravex
