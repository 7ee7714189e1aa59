#pragma once
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Sondravex/Isostatique.h"
#include "bindings/checked_members.h"
#include "bindings/constructed_only.h"
#include "bindings/docstrings.h"
#include "bindings/float_lists.h"

namespace sondravex {

// An influence matrix has a row of up to n + 1 values for each of the n nodes.
inline void require_matrix_memory(const Isostatique& s, const char* who) {
    const double n = static_cast<double>(s.node_positions.size());
    require_result_memory(who, n, n + 1.0);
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
        .def("eq_shear_force", &Isostatique::EqShearForce, py::arg("x"), py::arg("return_abscissa"))
        .def("shear_force", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::ShearForce");
            return s.ShearForce();
        })
        .def("shear_force_abscissa", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::ShearForceAbscissa");
            return s.ShearForceAbscissa();
        })
        .def("eq_bending_moment", &Isostatique::EqBendingMoment, py::arg("x"))
        .def("bending_moment", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::BendingMoment");
            return s.BendingMoment();
        })
        .def("eq_deflection", &Isostatique::EqDeflection, py::arg("x"))
        .def("deflection", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::Deflection");
            return s.Deflection();
        })
        .def("eq_rotation", &Isostatique::EqRotation, py::arg("x"))
        .def("rotation", [](const Isostatique& s) {
            require_matrix_memory(s, "Isostatique::Rotation");
            return s.Rotation();
        });
    refuse_unconstructed<Isostatique>();
}

}  // namespace sondravex
