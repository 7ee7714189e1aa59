#include "Sondravex/Isostatique.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "Sondravex/InputChecks.h"

namespace {

// The reservation asks for more than any vector can hold where grid_reservation
// says so; the count is compared once more as an integer, since max_size rounds
// on its way to a double.
std::size_t reservation_count(double L, double steps, std::size_t max_size) {
    const double n = grid_reservation(L, steps);
    if (n < 0)
        throw std::length_error("vector too long");
    const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(n));
    if (count > max_size)
        throw std::length_error("vector too long");
    return count;
}

template <class Row>
std::vector<std::vector<double>> rows_at_nodes(const std::vector<double>& nodes, Row row) {
    std::vector<std::vector<double>> m;
    m.reserve(nodes.size());
    for (double x : nodes)
        m.push_back(row(x));
    return m;
}

}  // namespace

Isostatique::Isostatique(double E_, double I_, double L_, double steps_)
    : E(E_), I(I_), L(L_), steps(steps_) {
    check_span_data("Isostatique::Isostatique", E, I, L, steps);
    node_positions.reserve(reservation_count(L, steps, node_positions.max_size()));
    // A negative spacing would walk away from L for ever while the grid grows.
    if (L > 0 && steps < 0)
        throw std::invalid_argument(
            "Isostatique::Isostatique: le pas 'steps' doit être positif pour une travée de "
            "longueur positive (la grille des nœuds n'atteindrait jamais L).");
    if (L > 0) {
        double x = 0.0;
        do {
            node_positions.push_back(x);
            x = x + steps;
        } while (L > x);
    }
    node_positions.push_back(L);

    a = L / ((E * I) * 3);
    c = a;
    b = L / ((E * I) * 6);

    omega_second.reserve(node_positions.size());
    omega_prime.reserve(node_positions.size());
    const double k = ((E * I) * L) * 6;
    for (double x : node_positions) {
        omega_second.push_back(((L - x) * x) * (x + L) / k);
        omega_prime.push_back(((L - x) * (-x)) * ((L + L) - x) / k);
    }
}

// The influence rows. Each row evaluates, for every node, the expression of the
// side of the load the node lies on, exactly as written for that side; where both
// sides share a factor (a quotient by k, or 1 - p/L, which depends on the node
// only) that factor is formed once, on the same operands, so every value keeps
// its bits. The quotients of the node alone are formed once per matrix, and the
// loops keep one side's operand by selection instead of a branch (vectorised).

namespace {

// Per node p of a span of length L: 1 - p/L and (-p)/L.
struct NodeTerms {
    std::vector<double> one_minus;
    std::vector<double> minus;
    NodeTerms(const std::vector<double>& nodes, double L) : one_minus(nodes.size()), minus(nodes.size()) {
        for (std::size_t m = 0; m < nodes.size(); ++m) {
            one_minus[m] = 1 - nodes[m] / L;
            minus[m] = (-nodes[m]) / L;
        }
    }
};

// Two nodes at a time in 2-wide vectors (lane-wise IEEE operations, the same as
// their scalar forms; a comparison selects per lane as the scalar one does, NaN
// included), the last odd node alone. `value(p, m)` takes a node abscissa, or a
// pair of them from node m on, and gives its row value(s) by one expression.
typedef double Pair __attribute__((vector_size(16)));

template <class Value>
std::vector<double> row_of(const std::vector<double>& nodes, Value value) {
    const std::size_t n = nodes.size();
    std::vector<double> r(n);
    std::size_t m = 0;
    for (; m + 2 <= n; m += 2) {
        Pair p;
        std::memcpy(&p, nodes.data() + m, sizeof p);
        const Pair v = value(p, m);
        std::memcpy(r.data() + m, &v, sizeof v);
    }
    for (; m < n; ++m)
        r[m] = value(nodes[m], m);
    return r;
}

// Entry m of a node table, as a scalar or as the pair from m on, matching Like.
template <class Like>
Like entry(const std::vector<double>& table, std::size_t m) {
    if constexpr (std::is_same_v<Like, double>) {
        return table[m];
    } else {
        Pair v;
        std::memcpy(&v, table.data() + m, sizeof v);
        return v;
    }
}

std::vector<double> moment_row(const std::vector<double>& nodes, const NodeTerms& t, double L, double x) {
    if (!(L >= x))
        return std::vector<double>(nodes.size(), 0.0);
    const double left = 1 - x / L;
    return row_of(nodes, [&](auto p, std::size_t m) {
        const auto before = left * p;
        const auto after = entry<decltype(p)>(t.one_minus, m) * x;
        return x >= p ? before : after;
    });
}

// ((2L - x)x - p^2) * (-((L - x)p / k)) for a node at or before the load,
// (-((L - p)x / k)) * ((2L - p)p - x^2) after it; the quotient is formed once for
// either side, and a product is the same either way round.
std::vector<double> deflection_row(const std::vector<double>& nodes, double L, double k, double x) {
    return row_of(nodes, [&](auto p, std::size_t) {
        const auto before = x >= p;
        const auto q = -((before ? (L - x) * p : (L - p) * x) / k);
        return q * (before ? ((L + L) - x) * x - p * p : ((L + L) - p) * p - x * x);
    });
}

// ((L - p) * (-((2L - p)p - 3x^2))) / k after the load, (((L - p)(L + p) - 3(L - x)^2) p) / k
// at or before it.
std::vector<double> rotation_row(const std::vector<double>& nodes, double L, double k, double x) {
    return row_of(nodes, [&](auto p, std::size_t) {
        const auto after = (L - p) * (-(((L + L) - p) * p - (x * 3) * x));
        const auto before = (((L - p) * (L + p)) - ((L - x) * 3) * (L - x)) * p;
        return (p > x ? after : before) / k;
    });
}

// The shear row for a load at x, or the abscissa of each of its entries: a node
// before or after the load gives one entry, the node under it two (just left of
// the load, then just right).
std::vector<double> shear_row(const std::vector<double>& nodes, const NodeTerms& t, double L, double x) {
    const std::size_t n = nodes.size();
    if (!(L >= x))
        return std::vector<double>(n, 0.0);
    std::vector<double> values;
    values.reserve(n + 1);
    for (std::size_t m = 0; m < n; ++m) {
        const double p = nodes[m];
        if (x > p) {
            values.push_back(t.minus[m]);
        } else if (p > x) {
            values.push_back(t.one_minus[m]);
        } else {
            values.push_back(t.minus[m]);
            values.push_back(t.one_minus[m]);
        }
    }
    return values;
}

std::vector<double> shear_abscissa_row(const std::vector<double>& nodes, double L, double x) {
    if (!(L >= x))
        return nodes;
    std::vector<double> abscissae;
    abscissae.reserve(nodes.size() + 1);
    for (double p : nodes) {
        abscissae.push_back(p);
        if (!(x > p) && !(p > x))
            abscissae.push_back(p);
    }
    return abscissae;
}

}  // namespace

std::vector<double> Isostatique::EqBendingMoment(double x) const {
    return moment_row(node_positions, NodeTerms(node_positions, L), L, x);
}

std::vector<double> Isostatique::EqDeflection(double x) const {
    return deflection_row(node_positions, L, ((I * E) * L) * 6, x);
}

std::vector<double> Isostatique::EqRotation(double x) const {
    return rotation_row(node_positions, L, ((I * E) * L) * 6, x);
}

std::vector<double> Isostatique::EqShearForce(double x, bool return_abscissa) const {
    if (return_abscissa)
        return shear_abscissa_row(node_positions, L, x);
    return shear_row(node_positions, NodeTerms(node_positions, L), L, x);
}

std::vector<std::vector<double>> Isostatique::BendingMoment() const {
    const NodeTerms t(node_positions, L);
    return rows_at_nodes(node_positions, [&](double x) { return moment_row(node_positions, t, L, x); });
}

std::vector<std::vector<double>> Isostatique::Deflection() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqDeflection(x); });
}

std::vector<std::vector<double>> Isostatique::Rotation() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqRotation(x); });
}

std::vector<std::vector<double>> Isostatique::ShearForce() const {
    const NodeTerms t(node_positions, L);
    return rows_at_nodes(node_positions, [&](double x) { return shear_row(node_positions, t, L, x); });
}

std::vector<std::vector<double>> Isostatique::ShearForceAbscissa() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqShearForce(x, true); });
}
