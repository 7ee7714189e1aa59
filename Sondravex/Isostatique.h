#pragma once
// One simply supported span: node grid, end rotations, end flexibilities and
// the influence lines of a unit load standing at each node.

#include <vector>

class Isostatique {
public:
    double E;
    double I;
    double L;
    double steps;
    std::vector<double> node_positions;
    std::vector<double> omega_second;  // right-end rotation per load node
    std::vector<double> omega_prime;   // left-end rotation per load node
    double a;                          // left-end flexibility L/(3EI)
    double b;                          // cross flexibility L/(6EI)
    double c;                          // right-end flexibility, equal to a

    Isostatique(double E, double I, double L, double steps);

    std::vector<double> EqBendingMoment(double x) const;
    std::vector<double> EqDeflection(double x) const;
    std::vector<double> EqRotation(double x) const;
    std::vector<double> EqShearForce(double x, bool return_abscissa) const;

    std::vector<std::vector<double>> BendingMoment() const;
    std::vector<std::vector<double>> Deflection() const;
    std::vector<std::vector<double>> Rotation() const;
    std::vector<std::vector<double>> ShearForce() const;
    std::vector<std::vector<double>> ShearForceAbscissa() const;
};
