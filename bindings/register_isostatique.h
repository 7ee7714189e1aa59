/*
 * Binds the single-span beam to Python with a four-number constructor, read-only fields and result
 * methods. Each result method is wrapped so that a memory check runs before the native span builds
 * its result. Full influence matrices are weighed as n rows of n + 1 values, with n the number of
 * node positions, and single-section lines as one such row. Once the class exists, its allocation
 * hook is replaced, so an instance made without its constructor raises TypeError.
 */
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
// With 1001 node positions this weighs 1001 × 1002 × 40 bytes, about 40 MB, before any row is
// built.
inline void require_matrix_memory(const Isostatique& s, const char* who) {
    require_result_memory(who, node_count(s), node_count(s) + 1.0);
}
// A single row at 1001 nodes weighs 1002 × 40 = 40080 bytes.
inline void require_row_memory(const Isostatique& s, const char* who) {
    require_result_memory(who, 1.0, node_count(s) + 1.0);
}

// A result method of the span, weighed by `require` before the span builds it.
template <class R, class... Args>
auto weighed(R (Isostatique::*method)(Args...) const, void (*require)(const Isostatique&, const char*),
             const char* who) {
    // Args are taken by value and passed on, so pybind11 sees the method's own parameter list. The
    // number of py::arg names given at each def must match it.
    return [method, require, who](const Isostatique& s, Args... args) -> R {
        // The check runs first so that a result that is too large is refused before the span
        // allocates anything.
        require(s, who);
        return (s.*method)(args...);
    };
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
             weighed(&Isostatique::EqShearForce, require_row_memory, "Isostatique::EqShearForce"), py::arg("x"),
             py::arg("return_abscissa"))
        .def("shear_force", weighed(&Isostatique::ShearForce, require_matrix_memory, "Isostatique::ShearForce"))
        .def("shear_force_abscissa",
             weighed(&Isostatique::ShearForceAbscissa, require_matrix_memory, "Isostatique::ShearForceAbscissa"))
        .def("eq_bending_moment",
             weighed(&Isostatique::EqBendingMoment, require_row_memory, "Isostatique::EqBendingMoment"),
             py::arg("x"))
        .def("bending_moment",
             weighed(&Isostatique::BendingMoment, require_matrix_memory, "Isostatique::BendingMoment"))
        .def("eq_deflection",
             weighed(&Isostatique::EqDeflection, require_row_memory, "Isostatique::EqDeflection"), py::arg("x"))
        .def("deflection", weighed(&Isostatique::Deflection, require_matrix_memory, "Isostatique::Deflection"))
        .def("eq_rotation",
             weighed(&Isostatique::EqRotation, require_row_memory, "Isostatique::EqRotation"), py::arg("x"))
        .def("rotation", weighed(&Isostatique::Rotation, require_matrix_memory, "Isostatique::Rotation"));
    // Must come after the class registration: the hook is looked up in pybind11's type registry,
    // which throws logic_error if the class is not there yet.
    refuse_unconstructed<Isostatique>();
}

}  // namespace sondravex
