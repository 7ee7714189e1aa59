#include "Sondravex/Isostatique.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "Sondravex/InputChecks.h"

namespace {

// The node count trunc(L/steps) + 2 is taken as an unsigned 64-bit number, so
// an infinite or NaN quotient, or one of -3 or below (which wraps around),
// asks for more than any vector can hold. Converting such doubles to an
// integer is undefined in C++, so the cases are sorted out in floating point.
std::size_t reservation_count(double L, double steps, std::size_t max_size) {
    const double q = std::trunc(L / steps);
    if (!(q > -3.0) || !(q + 2.0 <= static_cast<double>(max_size)))
        throw std::length_error("vector too long");
    const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(q) + 2);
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

std::vector<double> Isostatique::EqBendingMoment(double x) const {
    if (!(L >= x))
        return std::vector<double>(node_positions.size(), 0.0);
    std::vector<double> r;
    r.reserve(node_positions.size());
    for (double p : node_positions)
        r.push_back(x >= p ? (1 - x / L) * p : (1 - p / L) * x);
    return r;
}

std::vector<double> Isostatique::EqDeflection(double x) const {
    const double k = ((I * E) * L) * 6;
    std::vector<double> r;
    r.reserve(node_positions.size());
    for (double p : node_positions) {
        if (x >= p)
            r.push_back((((L + L) - x) * x - p * p) * (-(((L - x) * p) / k)));
        else
            r.push_back((-(((L - p) * x) / k)) * (((L + L) - p) * p - x * x));
    }
    return r;
}

std::vector<double> Isostatique::EqRotation(double x) const {
    const double k = ((I * E) * L) * 6;
    std::vector<double> r;
    r.reserve(node_positions.size());
    for (double p : node_positions) {
        if (p > x)
            r.push_back(((L - p) * (-(((L + L) - p) * p - (x * 3) * x))) / k);
        else
            r.push_back(((((L - p) * (L + p)) - ((L - x) * 3) * (L - x)) * p) / k);
    }
    return r;
}

std::vector<double> Isostatique::EqShearForce(double x, bool return_abscissa) const {
    const std::size_t n = node_positions.size();
    if (!(L >= x))
        return return_abscissa ? node_positions : std::vector<double>(n, 0.0);
    std::vector<double> values;
    std::vector<double> abscissae;
    values.reserve(n + 1);
    abscissae.reserve(n + 1);
    for (double p : node_positions) {
        if (x > p) {
            values.push_back((-p) / L);
            abscissae.push_back(p);
        } else if (p > x) {
            values.push_back(1 - p / L);
            abscissae.push_back(p);
        } else {
            // The load stands on the section: just left of it, then just right.
            values.push_back((-p) / L);
            values.push_back(1 - p / L);
            abscissae.push_back(p);
            abscissae.push_back(p);
        }
    }
    return return_abscissa ? abscissae : values;
}

std::vector<std::vector<double>> Isostatique::BendingMoment() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqBendingMoment(x); });
}

std::vector<std::vector<double>> Isostatique::Deflection() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqDeflection(x); });
}

std::vector<std::vector<double>> Isostatique::Rotation() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqRotation(x); });
}

std::vector<std::vector<double>> Isostatique::ShearForce() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqShearForce(x, false); });
}

std::vector<std::vector<double>> Isostatique::ShearForceAbscissa() const {
    return rows_at_nodes(node_positions, [this](double x) { return EqShearForce(x, true); });
}
