/*
 * Checks a beam description and its loads for non-finite numbers, stores them in the object's
 * fields, and then refuses an empty span list.
 */
#include "Sondravex/Configuration.h"

#include <stdexcept>

#include "Sondravex/InputChecks.h"

void Configuration::loadFromData(const std::vector<double>& spans_, double steps_,
                                 const std::vector<double>& young_module_,
                                 const std::vector<double>& inertie_,
                                 const std::vector<load>& point_loads_,
                                 const std::vector<load>& distrib_loads_) {
    // Every list is checked before any field changes, so a NaN or infinity leaves the object as it
    // was.
    check_configuration_inputs("Configuration::loadFromData", spans_, steps_, young_module_, inertie_,
                               point_loads_, distrib_loads_);
    // Vector self-assignment is a no-op, so passing a field back in is harmless.
    spans = spans_;
    steps = steps_;
    young_module = young_module_;
    inertie = inertie_;
    point_loads = point_loads_;
    distrib_loads = distrib_loads_;
    // The finiteness checks pass an empty list, so zero spans is refused only here.
    if (spans.empty())
        throw std::invalid_argument(
            "Configuration::loadFromData: 'spans' est vide — au moins une travée est requise. "
            "Exemple attendu : spans=[10.0, 10.0] (deux travées de 10 m).");
}
