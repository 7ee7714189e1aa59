#pragma once
#include <pybind11/pybind11.h>

namespace sondravex {

inline void register_hyperstatique(pybind11::module_&) {}

}  // namespace sondravex
