#pragma once
// Every method and property of a bound class refuses, with TypeError, an object
// whose constructor never ran (made by Cls.__new__(Cls), the only way to get an
// instance of a class that has no constructor at all).
//
// Such an object has no native value. The first member that reads it makes
// pybind11 allocate raw storage on the spot and hand it over unconstructed:
// garbage read from a record, a crash from anything that holds a vector. That
// allocation is the one door through which every member's `self` (and every
// argument of the class's type) passes, so each class's allocation hook is set
// to refuse instead. An object built by its constructor never comes near it:
// its value exists before any member runs, so nothing is checked on the way.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <pybind11/pybind11.h>

namespace sondravex {

namespace unconstructed {

template <class T>
std::string& python_name() {
    static std::string name;
    return name;
}

template <class T>
[[noreturn]] void* refuse(std::size_t) {
    const std::string& name = python_name<T>();
    throw pybind11::type_error(name + ": objet non construit : son constructeur n'a jamais été appelé (objet créé par " +
                               name + ".__new__(" + name + ") sans __init__) ; il n'a aucune donnée à lire.");
}

}  // namespace unconstructed

// Call once for each bound class, right after its registration.
template <class T>
void refuse_unconstructed() {
    pybind11::detail::type_info* info = pybind11::detail::get_type_info(typeid(T));
    if (info == nullptr)
        throw std::logic_error("refuse_unconstructed: type not registered yet");
    unconstructed::python_name<T>() =
        pybind11::handle(reinterpret_cast<PyObject*>(info->type)).attr("__name__").cast<std::string>();
    info->operator_new = &unconstructed::refuse<T>;
}

}  // namespace sondravex
