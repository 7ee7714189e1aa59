#pragma once
// Erase listed positions from a vector, keeping the order of the rest.
// Positions at or past the end are ignored; repeats and any order are harmless.

#include <cstddef>
#include <vector>

void Remove_indices(std::vector<double>& values, const std::vector<int>& indices);
void Remove_indices(std::vector<double>& values, const std::vector<std::size_t>& indices);
