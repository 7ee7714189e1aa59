// The extension module _Sondravex: its docstring and its classes, registered in a fixed order.
//
// Lifetime note: the native Hyperstatique (and Output, which starts with one)
// keeps references to its E, I and L vectors. Their Python classes therefore
// stand on holder records that own copies of those vectors and build the beam
// on them, so the beam never outlives what it refers to. Every other class
// copies its inputs.

#include <pybind11/pybind11.h>

#include "bindings/docstrings.h"
#include "bindings/register_hyperstatique.h"
#include "bindings/register_isostatique.h"
#include "bindings/register_loading.h"
#include "bindings/register_output.h"
#include "bindings/register_records.h"
#include "bindings/register_update_positions.h"

namespace py = pybind11;

PYBIND11_MODULE(_Sondravex, m, py::multiple_interpreters::not_supported()) {
    m.doc() = sondravex::doc::module_doc;
    sondravex::register_load(m);
    sondravex::register_position1d(m);
    sondravex::register_position2d(m);
    sondravex::register_position3d(m);
    sondravex::register_combine_load_position(m);
    sondravex::register_load_delivery(m);
    sondravex::register_isostatique(m);
    sondravex::register_hyperstatique(m);
    sondravex::register_configuration(m);
    sondravex::register_critical_section_result(m);
    sondravex::register_loading(m);
    sondravex::register_project_paths(m);
    sondravex::register_update_positions(m);
    sondravex::register_load_envelope(m);
    sondravex::register_output(m);
}
