#pragma once
// Members that refuse what the engine would otherwise take in silently: property
// setters that refuse non-finite numbers, and results whose size is weighed
// against the memory the process may still take before they are built.

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Sondravex/InputChecks.h"
#include "bindings/float_lists.h"

namespace sondravex {

// Setter of a numeric field (a double or a list of them) of the class C that
// refuses a value holding a NaN or an infinity. `who` ("Class::field") names the
// property in the message, and its last part the value.
template <class C, class F, class B>
auto finite_setter(F B::*field, const char* who) {
    const char* colon = std::strrchr(who, ':');
    const char* what = colon != nullptr ? colon + 1 : who;
    return [field, who, what](C& c, F value) {
        require_finite(who, what, value);
        c.*field = std::move(value);
    };
}

// A curve family or an influence matrix returned to Python costs, per entry, its
// native double and a Python float in a list (a 24-byte object and an 8-byte
// slot), all alive together while the list is built.
inline constexpr double python_entry_bytes = 8.0 + 24.0 + 8.0;

// Refuses, before anything is allocated, a result of `rows` rows of up to
// `width` values that the memory left could not hold with its Python lists.
inline void require_result_memory(const char* who, double rows, double width) {
    require_memory(who, rows * width * python_entry_bytes, "ce résultat et sa conversion en listes Python");
}

}  // namespace sondravex
