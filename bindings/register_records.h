#pragma once
#include <pybind11/pybind11.h>

namespace sondravex {

inline void register_load(pybind11::module_&) {}
inline void register_position1d(pybind11::module_&) {}
inline void register_position2d(pybind11::module_&) {}
inline void register_position3d(pybind11::module_&) {}
inline void register_combine_load_position(pybind11::module_&) {}
inline void register_load_delivery(pybind11::module_&) {}

}  // namespace sondravex
