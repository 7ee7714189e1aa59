#pragma once
// Refusals of inputs that the computations would otherwise turn, without a word,
// into NaN, infinities or an allocation larger than the machine. Each runs before
// any work, costs a linear scan at most, and names the function, the argument and
// its index (and a load's name) in its message.
//
// Where a span's own constructor already refuses L and steps ("vector too long",
// a negative spacing), these checks step aside so that its message stands.

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Sondravex/MemoryLimits.h"
#include "Sondravex/Records.h"

// A computation that would need more memory than the process may take. A
// std::bad_alloc, since it stands for the allocation failure it forestalls,
// but one whose message says how much would have been needed.
class MemoryRefusal : public std::bad_alloc {
public:
    explicit MemoryRefusal(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// --- memory ------------------------------------------------------------------

// Throws MemoryRefusal, naming `bytes`, what needs them and the bound they
// exceed, when `bytes` exceeds the tightest of physical memory, the address
// space left under RLIMIT_AS and the control group's limit (MemoryLimits.h).
// Estimates are doubles: a grid fine enough to overflow a 64-bit count must
// still be refused, not wrapped around.
void require_memory(const char* who, double bytes, const std::string& what);

// The node count a span's grid reserves, trunc(L/steps) + 2 (at most one more than
// it builds), or a negative value when no vector can hold that many nodes: an
// infinite or NaN quotient, or one of -3 or below, which would wrap around as an
// unsigned count. Sorted out in floating point, since converting such doubles to
// an integer is undefined.
double grid_reservation(double L, double steps);

// Node count of a span's grid as above, at least one, or a negative value when
// the span's constructor refuses L and steps itself (as grid_reservation, or a
// negative spacing on a positive span).
double span_node_bound(double L, double steps);

// What an Isostatique keeps: its grid and its two end-rotation lists.
double span_bytes(double L, double steps);

// What the Hyperstatique constructor keeps for these spans (per-span matrices,
// support-moment tables, shear abscissae), up to the first span it would refuse.
double beam_bytes(const std::vector<double>& L, double steps);

// One curve family of that beam, counted at its widest (the shear-force rows,
// total_nodes + 1 long, for every section of every span).
double family_bytes(const std::vector<double>& L, double steps);

// --- beam data -----------------------------------------------------------------

// E and I of one span (and their product) finite and > 0, then the span's grid
// against the memory the process may take.
void check_span_data(const char* who, double E, double I, double L, double steps);

// Per span in order: E, I as above, L >= 0, no two adjacent zero-length spans;
// then the beam's tables against the memory the process may take.
void check_beam_data(const char* who, const std::vector<double>& E, const std::vector<double>& I,
                     const std::vector<double>& L, double steps);

// --- non-finite numbers ----------------------------------------------------------

void require_finite(const char* who, const char* what, double v);
void require_finite(const char* who, const char* what, const std::vector<double>& v);
void require_finite(const char* who, const char* what, const std::vector<std::vector<double>>& v);
void require_finite(const char* who, const char* what,
                    const std::vector<std::vector<std::vector<double>>>& v);
// Every intensity and length of one load; `what` names it ("point_loads[2]", or
// empty for a load on its own), the message adds its name.
void require_finite(const char* who, const std::string& what, const load& l);
void require_finite(const char* who, const char* what, const std::vector<load>& loads);

// The two lists of one load given on their own, as `intensity` and `length`.
void check_load_numbers(const char* who, const std::vector<double>& intensity, const std::vector<double>& length);

// Everything a Loading is built from, in argument order.
void check_loading_inputs(const char* who, const std::vector<std::vector<std::vector<double>>>& curves,
                          const std::vector<double>& position,
                          const std::vector<std::vector<double>>& span_node_positions,
                          const std::vector<double>& spans, const std::vector<load>& point_loads,
                          const std::vector<load>& distrib_loads);

// Everything Configuration::loadFromData is given, in argument order.
void check_configuration_inputs(const char* who, const std::vector<double>& spans, double steps,
                                const std::vector<double>& young_module, const std::vector<double>& inertie,
                                const std::vector<load>& point_loads, const std::vector<load>& distrib_loads);
