#pragma once
// The search pair behind every extreme of the moving-load engine: the first value
// of largest magnitude, then the first index holding exactly that value.

#include <cstddef>
#include <vector>

// The element of largest magnitude, with its sign; of equal magnitudes the first.
// 0.0 for an empty list. A NaN is only ever returned when it stands first.
double Max_abs_value(const std::vector<double>& v);

// First index whose element equals x under IEEE equality (0.0 == -0.0, NaN never
// matches). Throws std::invalid_argument when nothing matches.
std::size_t Indice_of(const std::vector<double>& v, const double& x);
