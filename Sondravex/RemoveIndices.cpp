/*
 * Both overloads flag each in-range index in a vector of bools sized to values, then rebuild
 * values from the unflagged elements in order, so a repeated index flags once and a negative or
 * too-large index is skipped.
 */
#include "Sondravex/RemoveIndices.h"

namespace {

// erased must hold at least values.size() flags; each caller sizes it exactly to values.
std::vector<double> kept(const std::vector<double>& values, const std::vector<bool>& erased) {
    std::vector<double> out;
    out.reserve(values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!erased[k])
            out.push_back(values[k]);
    return out;
}

}  // namespace

void Remove_indices(std::vector<double>& values, const std::vector<int>& indices) {
    std::vector<bool> erased(values.size(), false);
    // The int form compares against the size taken as a 32-bit int.
    const int size = static_cast<int>(values.size());
    for (int k : indices)
        if (0 <= k && k < size)
            erased[static_cast<std::size_t>(k)] = true;
    values = kept(values, erased);
}

void Remove_indices(std::vector<double>& values, const std::vector<std::size_t>& indices) {
    std::vector<bool> erased(values.size(), false);
    for (std::size_t k : indices)
        if (k < values.size())
            erased[k] = true;
    values = kept(values, erased);
}
