#pragma once
// Lists of floats to and from vectors of doubles at the speed of a copy.
//
// Curve families come in as nested lists of up to a few million floats. The
// generic conversion takes every element through an iterator and the general
// number protocol; a list whose elements are all exact floats holds the doubles
// already, so they are read straight out of it. Anything else (tuples,
// generators, ints, float subclasses, objects with __float__ or __index__) takes
// the generic conversion, so what is accepted and what each value becomes stay
// exactly as they were.
//
// The other direction makes the lists straight from the doubles too, and an
// allocation that the interpreter refuses raises its own MemoryError: the
// generic conversion would report a list it cannot make as a RuntimeError, and
// a float it cannot make as a TypeError ("Unable to convert function return
// value"), which hides that memory ran out.
//
// A specialisation: this header must come before any use of the conversion,
// which is why every binding header includes it first.

#include <cstddef>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace pybind11::detail {

// A new list of n empty slots; the caller fills every one before handing it out.
inline object new_float_list(std::size_t n) {
    object list = reinterpret_steal<object>(PyList_New(ssize_t_cast(n)));
    if (!list)
        throw error_already_set();
    return list;
}

inline object float_list(const std::vector<double>& v) {
    object list = new_float_list(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
        PyObject* f = PyFloat_FromDouble(v[k]);
        if (f == nullptr)
            throw error_already_set();  // the list frees the floats made so far
        PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(k), f);
    }
    return list;
}

template <class T>
object float_list(const std::vector<std::vector<T>>& v) {
    object list = new_float_list(v.size());
    for (std::size_t k = 0; k < v.size(); ++k)
        PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(k), float_list(v[k]).release().ptr());
    return list;
}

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

    static handle cast(const std::vector<double>& src, return_value_policy, handle) {
        return float_list(src).release();
    }
};

// Nested lists read through the conversion above, element list by element list,
// and are made as above.
template <>
struct type_caster<std::vector<std::vector<double>>>
    : list_caster<std::vector<std::vector<double>>, std::vector<double>> {
    static handle cast(const std::vector<std::vector<double>>& src, return_value_policy, handle) {
        return float_list(src).release();
    }
};

template <>
struct type_caster<std::vector<std::vector<std::vector<double>>>>
    : list_caster<std::vector<std::vector<std::vector<double>>>, std::vector<std::vector<double>>> {
    static handle cast(const std::vector<std::vector<std::vector<double>>>& src, return_value_policy, handle) {
        return float_list(src).release();
    }
};

}  // namespace pybind11::detail
