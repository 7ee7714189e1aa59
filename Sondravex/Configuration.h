#pragma once
// A beam description with its moving loads; the base of Loading.

#include <vector>

#include "Sondravex/Records.h"

class Configuration {
public:
    std::vector<double> spans;
    double steps = 1.0;
    std::vector<double> inertie;
    std::vector<double> young_module;
    std::vector<load> point_loads;
    std::vector<load> distrib_loads;

    Configuration() = default;

    // Note the argument order: young_module comes before inertie. Every field is
    // assigned before an empty `spans` is refused (std::invalid_argument).
    void loadFromData(const std::vector<double>& spans, double steps,
                      const std::vector<double>& young_module, const std::vector<double>& inertie,
                      const std::vector<load>& point_loads, const std::vector<load>& distrib_loads);
};
