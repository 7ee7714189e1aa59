/*
 * Max_abs_value keeps a later element only when its magnitude is strictly greater; Indice_of scans
 * from the front and throws only after every element has failed to compare equal.
 */
#include "Sondravex/Search.h"

#include <cmath>
#include <stdexcept>

double Max_abs_value(const std::vector<double>& v) {
    if (v.empty())
        return 0.0;
    double best = v[0];
    // For {-3, 3, 2} best stays -3, since 3 is not strictly larger in magnitude.
    for (double x : v)
        if (std::abs(x) > std::abs(best))
            best = x;
    return best;
}

std::size_t Indice_of(const std::vector<double>& v, const double& x) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == x)
            return i;
    throw std::invalid_argument(
        "Indice_of: la valeur recherchée n'existe pas dans le vecteur fourni (comparaison par "
        "égalité stricte '=='). Vérifiez qu'elle provient bien du même vecteur, sans "
        "arrondi/copie intermédiaire.");
}
