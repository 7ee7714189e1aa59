#pragma once
// Reading lists of floats into vectors of doubles at the speed of a copy.
//
// Curve families come in as nested lists of up to a few million floats. The
// generic conversion takes every element through an iterator and the general
// number protocol; a list whose elements are all exact floats holds the doubles
// already, so they are read straight out of it. Anything else (tuples,
// generators, ints, float subclasses, objects with __float__ or __index__) takes
// the generic conversion, so what is accepted and what each value becomes stay
// exactly as they were. The other direction is the generic one.
//
// A specialisation: this header must come before any use of the conversion,
// which is why every binding header includes it first.

#include <cstddef>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace pybind11::detail {

template <>
struct type_caster<std::vector<double>> : list_caster<std::vector<double>, double> {
    bool load(handle src, bool convert) {
        PyObject* list = src.ptr();
        if (PyList_CheckExact(list)) {
            const Py_ssize_t n = PyList_GET_SIZE(list);
            value.clear();
            value.reserve(static_cast<std::size_t>(n));
            Py_ssize_t k = 0;
            for (; k < n; ++k) {
                PyObject* item = PyList_GET_ITEM(list, k);
                if (!PyFloat_CheckExact(item))
                    break;
                value.push_back(PyFloat_AS_DOUBLE(item));
            }
            if (k == n)
                return true;
        }
        return list_caster<std::vector<double>, double>::load(src, convert);
    }
};

}  // namespace pybind11::detail
