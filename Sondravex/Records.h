#pragma once
// Plain records that carry moving loads and envelope results through the engine,
// the results object and the Python layer. Aggregates only: no invariants, no I/O.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// One moving load. Whether it is an axle convoy or a piecewise-uniform load is
// decided by the list it is put in, not by the record.
//   axle convoy:  axle k stands at length[0] + ... + length[k] from the reference point;
//   distributed:  stretch k runs from length[0] + ... + length[k]
//                 to length[0] + ... + length[k + 1] from the reference point.
struct load {
    std::vector<double> intensity;  // kN per axle, or kN/m per stretch
    std::vector<double> length;     // m
    std::string name;               // key of the load in every detail map
};

// One envelope result. `load` maps a load name to its details at the extreme.
struct load_delivery {
    std::map<std::string, std::map<std::string, double>> load;
    std::size_t span = 0;
    std::size_t section = 0;
    double maximum_value = 0.0;
    double position = 0.0;  // combined envelope only: the shared reference abscissa
};

struct Position1D {
    std::size_t max_position = 0;  // reference grid point of the extreme
    double value = 0.0;
};

struct Position2D {
    std::size_t i = 0;
    std::size_t j = 0;
    double val = 0.0;
};

struct Position3D {
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t k = 0;
    double val = 0.0;
};

// Every load standing together at one reference point: the extreme total at one
// section, and each axle's or stretch's share of it.
struct CombineLoadPosition {
    std::size_t max_position = 0;
    double position = 0.0;
    double value = 0.0;
    std::map<std::string, std::map<std::string, double>> addition;
};
