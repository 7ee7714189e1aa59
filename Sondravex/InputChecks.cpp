#include "Sondravex/InputChecks.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// --- number texts ------------------------------------------------------------

// Shortest text that reads back as the same double; "nan", "inf" and "-inf" as such.
std::string number_text(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string index_text(std::size_t i) {
    std::string text(1, '[');
    text += std::to_string(i);
    text += ']';
    return text;
}

std::string size_text(double bytes) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.1f Go [%.0f octets]", bytes / 1e9, bytes);
    return buf;
}

// --- non-finite scan -------------------------------------------------------------

// The exponent field of a NaN or an infinity is all ones, so adding one to it
// carries into the sign bit, and for no other double does. An integer OR over
// the block therefore tells whether any value is not finite, in one pass the
// compiler vectorises: the scan costs a read of the data and no more.
bool all_finite(const double* p, std::size_t n) {
    constexpr std::uint64_t exponent = 0x7FF0000000000000ULL;
    constexpr std::uint64_t carry = 0x0010000000000000ULL;
    std::uint64_t hit = 0;
    for (std::size_t i = 0; i < n; ++i)
        hit |= (std::bit_cast<std::uint64_t>(p[i]) & exponent) + carry;
    return (hit >> 63) == 0;
}

[[noreturn]] void refuse_non_finite(const char* who, const std::string& subject, double v,
                                    const std::string& note = std::string()) {
    throw std::invalid_argument(std::string(who) + ": " + subject + " vaut " + number_text(v) + note +
                                " ; chaque valeur doit être un nombre fini (ni NaN ni infini).");
}

// Index of the first value that is not finite, or n.
std::size_t first_non_finite(const std::vector<double>& v) {
    std::size_t i = 0;
    while (i < v.size() && std::isfinite(v[i]))
        ++i;
    return i;
}

void require_finite_row(const char* who, const std::string& subject, const std::vector<double>& v,
                        const std::string& note = std::string()) {
    if (all_finite(v.data(), v.size()))
        return;
    const std::size_t i = first_non_finite(v);
    refuse_non_finite(who, subject + index_text(i), v[i], note);
}

// --- beam data -------------------------------------------------------------------

void check_stiffness(const char* who, const std::string& index, double E, double I) {
    if (!(std::isfinite(E) && E > 0))
        throw std::invalid_argument(std::string(who) + ": E" + index + " vaut " + number_text(E) +
                                    " ; le module d'Young doit être un nombre fini strictement positif.");
    if (!(std::isfinite(I) && I > 0))
        throw std::invalid_argument(std::string(who) + ": I" + index + " vaut " + number_text(I) +
                                    " ; le moment d'inertie doit être un nombre fini strictement positif.");
    const double EI = E * I;
    if (!(std::isfinite(EI) && EI > 0))
        throw std::invalid_argument(std::string(who) + ": E" + index + "·I" + index + " vaut " +
                                    number_text(EI) + " (E = " + number_text(E) + ", I = " + number_text(I) +
                                    ") ; le produit doit rester un nombre fini strictement positif.");
}

// Node bounds of the spans a beam builds: every span up to the first one its own
// constructor refuses, zero-length spans adding nothing to the grid.
struct GridBound {
    double total_nodes = 0;     // grid points of the spans of non-zero length
    double spans = 0;           // spans of non-zero length
    double span_matrices = 0;   // doubles held per span: matrices, grid, end rotations, loaded-span rows
    bool complete = true;       // false when a span is refused and the beam is never finished
};

GridBound grid_bound(const std::vector<double>& L, double steps) {
    GridBound g;
    for (double Li : L) {
        const double n = span_node_bound(Li, steps);
        if (n < 0) {
            g.complete = false;
            break;
        }
        if (Li == 0.0)
            continue;
        g.total_nodes += n;
        g.spans += 1;
        // Bending moment, rotation, deflection: n rows of n; the two shear matrices
        // n rows of n + 1; the grid and the two end rotations; two loaded-span rows.
        g.span_matrices += 5.0 * n * n + 2.0 * n + 3.0 * n + 2.0 * n;
    }
    return g;
}

}  // namespace

// --- memory ----------------------------------------------------------------------

namespace {

// How a refusal names the bound it met, after "plus que les <left>".
std::string bound_text(const MemoryBound& bound) {
    switch (bound.kind) {
    case MemoryBound::Kind::address_space:
        return " encore libres sous la limite d'espace d'adressage du processus (RLIMIT_AS de " +
               size_text(bound.limit) + ", dont " + size_text(bound.used) + " déjà utilisés)";
    case MemoryBound::Kind::cgroup:
        return " de la limite mémoire du groupe de contrôle (cgroup) du processus";
    case MemoryBound::Kind::physical:
        break;
    }
    return " de mémoire physique de la machine";
}

}  // namespace

void require_memory(const char* who, double bytes, const std::string& what) {
    const MemoryBound bound = memory_bound(bytes);
    if (!(bytes > bound.bytes))
        return;
    throw MemoryRefusal(std::string(who) + ": mémoire insuffisante : il faudrait " + size_text(bytes) +
                        " pour " + what + ", plus que les " + size_text(bound.bytes) + bound_text(bound) +
                        " ; un pas 'steps' plus grand réduit la grille.");
}

double grid_reservation(double L, double steps) {
    const double q = std::trunc(L / steps);
    if (!(q > -3.0) || !(q + 2.0 <= static_cast<double>(std::vector<double>().max_size())))
        return -1.0;
    return q + 2.0;
}

double span_node_bound(double L, double steps) {
    const double n = grid_reservation(L, steps);
    if (n < 0)
        return -1.0;  // "vector too long"
    if (L > 0 && steps < 0)
        return -1.0;  // a spacing that walks away from L
    return n > 1.0 ? n : 1.0;
}

double span_bytes(double L, double steps) {
    const double n = span_node_bound(L, steps);
    return n < 0 ? 0.0 : 8.0 * 3.0 * n;
}

double beam_bytes(const std::vector<double>& L, double steps) {
    const GridBound g = grid_bound(L, steps);
    double doubles = g.span_matrices;
    if (g.complete) {
        const double T = g.total_nodes;
        // Shear abscissae: every section of every span, T + 1 each. Support
        // moments: per loaded span its left and right rows and their union, each
        // (spans + 1) rows of its nodes, and the whole-beam table of (spans + 1) rows.
        doubles += T * (T + 1.0) + 4.0 * (g.spans + 1.0) * T;
    }
    return 8.0 * doubles;
}

double family_bytes(const std::vector<double>& L, double steps) {
    const GridBound g = grid_bound(L, steps);
    return g.complete ? 8.0 * g.total_nodes * (g.total_nodes + 1.0) : 0.0;
}

// --- beam data -------------------------------------------------------------------

void check_span_data(const char* who, double E, double I, double L, double steps) {
    if (span_node_bound(L, steps) < 0)
        return;  // the constructor's own refusal of L and steps follows
    check_stiffness(who, "", E, I);
    require_memory(who, span_bytes(L, steps), "la grille de cette travée");
}

void check_beam_data(const char* who, const std::vector<double>& E, const std::vector<double>& I,
                     const std::vector<double>& L, double steps) {
    for (std::size_t i = 0; i < L.size(); ++i) {
        // The span's own constructor refuses it with its message, and no span past
        // it is ever read.
        if (span_node_bound(L[i], steps) < 0)
            break;
        const std::string at = index_text(i);
        check_stiffness(who, at, E[i], I[i]);
        if (L[i] < 0)
            throw std::invalid_argument(std::string(who) + ": L" + at + " vaut " + number_text(L[i]) +
                                        " ; une longueur de travée ne peut pas être négative "
                                        "(0.0 marque un appui encastré).");
        // Two in a row give 0/0 in the focal-ratio sweeps; one already fixes the support.
        if (L[i] == 0.0 && i > 0 && L[i - 1] == 0.0)
            throw std::invalid_argument(std::string(who) + ": L" + index_text(i - 1) + " et L" + at +
                                        " valent 0.0 toutes les deux ; deux travées de longueur nulle ne "
                                        "peuvent pas se suivre (une seule suffit pour encastrer l'appui).");
    }
    require_memory(who, beam_bytes(L, steps), "les tables d'influence de cette poutre");
}

// --- non-finite numbers ----------------------------------------------------------

void require_finite(const char* who, const char* what, double v) {
    if (!std::isfinite(v))
        refuse_non_finite(who, what, v);
}

void require_finite(const char* who, const char* what, const std::vector<double>& v) {
    require_finite_row(who, what, v);
}

void require_finite(const char* who, const char* what, const std::vector<std::vector<double>>& v) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!all_finite(v[i].data(), v[i].size()))
            require_finite_row(who, what + index_text(i), v[i]);
}

void require_finite(const char* who, const char* what,
                    const std::vector<std::vector<std::vector<double>>>& v) {
    for (std::size_t s = 0; s < v.size(); ++s)
        for (std::size_t c = 0; c < v[s].size(); ++c)
            if (!all_finite(v[s][c].data(), v[s][c].size()))
                require_finite_row(who, what + index_text(s) + index_text(c), v[s][c]);
}

void require_finite(const char* who, const std::string& what, const load& l) {
    const std::string note = " (charge \"" + l.name + "\")";
    const std::string dot = what.empty() ? "" : ".";
    require_finite_row(who, what + dot + "intensity", l.intensity, note);
    require_finite_row(who, what + dot + "length", l.length, note);
}

void require_finite(const char* who, const char* what, const std::vector<load>& loads) {
    for (std::size_t i = 0; i < loads.size(); ++i)
        require_finite(who, what + index_text(i), loads[i]);
}

void check_load_numbers(const char* who, const std::vector<double>& intensity, const std::vector<double>& length) {
    require_finite(who, "intensity", intensity);
    require_finite(who, "length", length);
}

void check_loading_inputs(const char* who, const std::vector<std::vector<std::vector<double>>>& curves,
                          const std::vector<double>& position,
                          const std::vector<std::vector<double>>& span_node_positions,
                          const std::vector<double>& spans, const std::vector<load>& point_loads,
                          const std::vector<load>& distrib_loads) {
    require_finite(who, "curves", curves);
    require_finite(who, "position", position);
    require_finite(who, "span_node_positions", span_node_positions);
    require_finite(who, "spans", spans);
    require_finite(who, "point_loads", point_loads);
    require_finite(who, "distrib_loads", distrib_loads);
}

void check_configuration_inputs(const char* who, const std::vector<double>& spans, double steps,
                                const std::vector<double>& young_module, const std::vector<double>& inertie,
                                const std::vector<load>& point_loads, const std::vector<load>& distrib_loads) {
    require_finite(who, "spans", spans);
    require_finite(who, "steps", steps);
    require_finite(who, "young_module", young_module);
    require_finite(who, "inertie", inertie);
    require_finite(who, "point_loads", point_loads);
    require_finite(who, "distrib_loads", distrib_loads);
}
