#pragma once
#include <pybind11/pybind11.h>

namespace sondravex {

inline void register_configuration(pybind11::module_&) {}
inline void register_critical_section_result(pybind11::module_&) {}
inline void register_loading(pybind11::module_&) {}

}  // namespace sondravex
