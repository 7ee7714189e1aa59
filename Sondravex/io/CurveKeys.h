#pragma once
// The four curve families by index: the key names the export files, the label
// names the curve in console lines. Filled before any caller runs, never changed.

#include <string>
#include <vector>

inline const std::vector<std::string> curveKeys{"bending_moment", "rotation", "shear_force", "deflection"};
inline const std::vector<std::string> curveLabels{"Bending Moment", "Rotation", "Shear Force", "Deflection"};
