#include "Sondravex/Hyperstatique.h"

#include <algorithm>
#include <exception>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>

#include "Sondravex/InputChecks.h"
#include "Sondravex/Isostatique.h"
#include "Sondravex/RemoveIndices.h"

namespace {

using VV = Hyperstatique::VV;
using VVV = Hyperstatique::VVV;

// The constructor reads E[i] and I[i] for every span: a shorter list would be
// read past its end. Refused before anything is built or erased.
std::vector<double>* checked_spans(const std::vector<double>& E, const std::vector<double>& I,
                                   std::vector<double>& L, double steps) {
    if (E.size() < L.size() || I.size() < L.size())
        throw std::invalid_argument(
            "Hyperstatique::Hyperstatique: E et I doivent contenir au moins une valeur par travée "
            "de L (reçu " + std::to_string(E.size()) + " valeur(s) de E, " +
            std::to_string(I.size()) + " de I pour " + std::to_string(L.size()) + " travée(s)).");
    check_beam_data("Hyperstatique::Hyperstatique", E, I, L, steps);
    return &L;
}

double power_of_minus_one(int exponent) { return exponent % 2 == 0 ? 1.0 : -1.0; }

bool is_built_in(const std::vector<std::size_t>& built_in, std::size_t support) {
    return std::binary_search(built_in.begin(), built_in.end(), support);
}

// Spans between two consecutive built-in supports form one segment; a load in
// one segment produces nothing in another.
std::vector<std::size_t> span_segments(const Hyperstatique& beam) {
    std::vector<std::size_t> segment(beam.number_of_spans);
    std::size_t next = 0, current = 0;
    for (std::size_t i = 0; i < beam.number_of_spans; ++i) {
        while (next < beam.built_in_supports.size() && beam.built_in_supports[next] <= i) {
            ++current;
            ++next;
        }
        segment[i] = current;
    }
    return segment;
}

// Rows of every section of span i for a family whose support term is `term`,
// with the simply supported span's own ordinate added for a load on span i.
template <class Term>
VV span_rows(const Hyperstatique& beam, int i, const std::vector<std::size_t>& segment,
             const VVV& iso, Term term) {
    const auto si = static_cast<std::size_t>(i);
    const int n = static_cast<int>(beam.number_of_spans);
    const double L = (*beam.L_spans)[si];
    const double E = (*beam.E_spans)[si];
    const double I = (*beam.I_spans)[si];
    const double D = ((E * 6) * I) * L;
    const std::vector<double>& nodes = beam.span_node_positions[si];
    const int ni = static_cast<int>(nodes.size());

    VV rows;
    rows.reserve(nodes.size());
    for (int j = 0; j < ni; ++j) {
        const double x = nodes[static_cast<std::size_t>(j)];
        const std::vector<double>& own = iso[si][static_cast<std::size_t>(j)];
        // Sized at once: the spans of other segments keep their zeros, the others
        // are written in straight loops over each loaded span's nodes.
        std::vector<double> row(beam.total_nodes);
        double* out = row.data();
        for (int k = 0; k < n; ++k) {
            const auto sk = static_cast<std::size_t>(k);
            const std::size_t nk = beam.span_node_positions[sk].size();
            if (segment[sk] == segment[si]) {
                const double* Ml = beam.span_support_moments[sk][si].data();
                const double* Mr = beam.span_support_moments[sk][si + 1].data();
                if (k == i) {
                    const double* o = own.data();
                    for (std::size_t m = 0; m < nk; ++m)
                        out[m] = term(L, D, x, Ml[m], Mr[m]) + o[m];
                } else {
                    for (std::size_t m = 0; m < nk; ++m)
                        out[m] = term(L, D, x, Ml[m], Mr[m]);
                }
            }
            out += nk;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// One task per span, all started before the first join, joined in span order.
// A failed span is rethrown only once every task has finished, since the tasks
// read the beam and the caller's vectors.
template <class Term>
VVV family_in_tasks(const Hyperstatique& beam, const VVV& iso, Term term) {
    const std::vector<std::size_t> segment = span_segments(beam);
    VVV result;
    result.reserve(beam.number_of_spans);
    std::vector<std::future<VV>> futures;
    futures.reserve(beam.number_of_spans);
    const int n = static_cast<int>(beam.number_of_spans);
    for (int i = 0; i < n; ++i)
        futures.push_back(std::async(std::launch::async, [&beam, &segment, &iso, term, i] {
            return span_rows(beam, i, segment, iso, term);
        }));

    std::exception_ptr failure;
    for (std::future<VV>& f : futures) {
        if (failure) {
            f.wait();
            continue;
        }
        try {
            result.push_back(f.get());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

}  // namespace

namespace {

// --- the construction, step by step ----------------------------------------------

// One simply supported span per given span: the flexibilities of every span (the
// zero-length ones take part in the focal-ratio sweeps), the node grid, end
// rotations and matrices of the spans of non-zero length only.
void add_simple_spans(Hyperstatique& h, const std::vector<double>& E, const std::vector<double>& I,
                      const std::vector<double>& L) {
    for (std::size_t i = 0; i < L.size(); ++i) {
        Isostatique span(E[i], I[i], L[i], h.steps);
        h.a_spans.push_back(span.a);
        h.b_spans.push_back(span.b);
        h.c_spans.push_back(span.c);
        if (L[i] != 0.0) {
            h.span_node_positions.push_back(span.node_positions);
            h.omega_second_spans.push_back(std::move(span.omega_second));
            h.omega_prime_spans.push_back(std::move(span.omega_prime));
            h.iso_bending_moments.push_back(span.BendingMoment());
            h.iso_rotations.push_back(span.Rotation());
            h.iso_shear_force_abscissa.push_back(span.ShearForceAbscissa());
            h.iso_shear_forces.push_back(span.ShearForce());
            h.iso_deflections.push_back(span.Deflection());
        }
    }
}

std::vector<int> zero_length_spans(const std::vector<double>& L) {
    std::vector<int> zero_length;
    for (std::size_t i = 0; i < L.size(); ++i)
        if (L[i] == 0.0)
            zero_length.push_back(static_cast<int>(i));
    return zero_length;
}

// A zero-length span with remaining spans on both sides becomes, after the
// erasure, the support they share; it is built in, not pinned.
void mark_built_in_supports(Hyperstatique& h, const std::vector<int>& zero_length, std::size_t N) {
    const std::size_t remaining = N - zero_length.size();
    for (std::size_t z = 0; z < zero_length.size(); ++z) {
        const std::size_t support = static_cast<std::size_t>(zero_length[z]) - z;
        if (support > 0 && support < remaining &&
            (h.built_in_supports.empty() || h.built_in_supports.back() != support))
            h.built_in_supports.push_back(support);
    }
}

// The forward and the backward sweep over all given spans.
void focal_ratios(Hyperstatique& h) {
    const std::vector<double>& a = h.a_spans;
    const std::vector<double>& b = h.b_spans;
    const std::vector<double>& c = h.c_spans;
    const std::size_t N = a.size();
    if (N == 0)
        return;
    h.phy.push_back(0.0);
    for (std::size_t i = 1; i < N; ++i)
        h.phy.push_back(b[i] / ((c[i - 1] + a[i]) - h.phy[i - 1] * b[i - 1]));
    h.phy_prime.assign(N, 0.0);
    for (std::size_t k = N - 1; k-- > 0;)
        h.phy_prime[k] = b[k] / ((c[k] + a[k + 1]) - h.phy_prime[k + 1] * b[k + 1]);
}

void erase_zero_length_spans(Hyperstatique& h, std::vector<double>& E, std::vector<double>& I,
                             std::vector<double>& L, const std::vector<int>& zero_length) {
    Remove_indices(h.phy, zero_length);
    Remove_indices(h.phy_prime, zero_length);
    Remove_indices(L, zero_length);
    Remove_indices(E, zero_length);
    Remove_indices(I, zero_length);
    Remove_indices(h.a_spans, zero_length);
    Remove_indices(h.b_spans, zero_length);
    Remove_indices(h.c_spans, zero_length);
    h.number_of_spans = L.size();
    for (const std::vector<double>& nodes : h.span_node_positions)
        h.total_nodes += nodes.size();
}

// The moment over every support for a unit load at every node: per loaded span,
// its own supports' moments carried on through the focal ratios, then as one
// table over the whole grid.
void support_moments(Hyperstatique& h) {
    h.loaded_span_left_moment = h.LoadedSpanLeftMoment();
    h.loaded_span_right_moment = h.LoadedSpanRightMoment();

    const int n = static_cast<int>(h.number_of_spans);
    h.left_support_moments.reserve(h.number_of_spans);
    h.right_support_moments.reserve(h.number_of_spans);
    for (int i = 0; i < n; ++i)
        h.left_support_moments.push_back(h.LeftSupportMoments(i, h.loaded_span_left_moment));
    for (int i = 0; i < n; ++i)
        h.right_support_moments.push_back(h.RightSupportMoments(i, h.loaded_span_right_moment));

    h.span_support_moments.reserve(h.number_of_spans);
    for (std::size_t i = 0; i < h.number_of_spans; ++i) {
        VV rows;
        rows.reserve(h.number_of_spans + 1);
        rows.insert(rows.end(), h.left_support_moments[i].begin(), h.left_support_moments[i].end());
        rows.insert(rows.end(), h.right_support_moments[i].begin(), h.right_support_moments[i].end());
        h.span_support_moments.push_back(std::move(rows));
    }

    h.support_moment.reserve(h.number_of_spans + 1);
    for (std::size_t s = 0; s <= h.number_of_spans; ++s) {
        std::vector<double> row;
        row.reserve(h.total_nodes);
        for (const VV& loaded : h.span_support_moments)
            row.insert(row.end(), loaded[s].begin(), loaded[s].end());
        h.support_moment.push_back(std::move(row));
    }
}

}  // namespace

Hyperstatique::Hyperstatique(std::vector<double>& E, std::vector<double>& I,
                             std::vector<double>& L, const double& steps_)
    : L_spans(checked_spans(E, I, L, steps_)),
      total_nodes(0),
      number_of_spans(L.size()),
      steps(steps_),
      E_spans(&E),
      I_spans(&I) {
    add_simple_spans(*this, E, I, L);
    const std::vector<int> zero_length = zero_length_spans(L);
    mark_built_in_supports(*this, zero_length, L.size());
    focal_ratios(*this);
    erase_zero_length_spans(*this, E, I, L, zero_length);
    support_moments(*this);
    all_abscissa = ShearForceAllAbscissa();
}

std::vector<double> Hyperstatique::PointsXCoordinates(const VV& positions) const {
    const std::vector<double>& L = *L_spans;
    // Row s is shifted by the first s span lengths, which exist up to s = n.
    if (positions.size() > L.size() + 1)
        throw std::invalid_argument(
            "Hyperstatique::PointsXCoordinates: " + std::to_string(positions.size()) +
            " ligne(s) de positions pour " + std::to_string(L.size()) +
            " travée(s) ; au plus une ligne de plus que le nombre de travées est admise.");
    std::size_t count = 0;
    for (const std::vector<double>& row : positions)
        count += row.size();
    std::vector<double> X;
    X.reserve(count);
    double offset = 0.0;
    for (std::size_t s = 0; s < positions.size(); ++s) {
        if (s > 0)
            offset = offset + L[s - 1];
        for (double x : positions[s])
            X.push_back(offset + x);
    }
    return X;
}

// Row j of span i is PointsXCoordinates of the node lists with span i's replaced
// by the section's shear abscissae. The other spans' entries are therefore those
// of X itself (the same offsets plus the same nodes), so they are copied from X,
// and only span i's are offset again.
Hyperstatique::VVV Hyperstatique::ShearForceAllAbscissa() const {
    const std::vector<double>& L = *L_spans;
    const std::vector<double> X = PointsXCoordinates(span_node_positions);
    VVV result;
    result.reserve(number_of_spans);
    double offset = 0.0;
    std::size_t first = 0;  // X index of span i's first node
    for (std::size_t i = 0; i < span_node_positions.size(); ++i) {
        if (i > 0)
            offset = offset + L[i - 1];
        const std::size_t last = first + span_node_positions[i].size();
        VV sections;
        sections.reserve(span_node_positions[i].size());
        for (const std::vector<double>& own : iso_shear_force_abscissa[i]) {
            std::vector<double> row;
            row.reserve(X.size() - span_node_positions[i].size() + own.size());
            row.insert(row.end(), X.begin(), X.begin() + static_cast<std::ptrdiff_t>(first));
            for (double x : own)
                row.push_back(offset + x);
            row.insert(row.end(), X.begin() + static_cast<std::ptrdiff_t>(last), X.end());
            sections.push_back(std::move(row));
        }
        result.push_back(std::move(sections));
        first = last;
    }
    return result;
}

namespace {

// One row per span, one entry per node, for a unit load at that node:
// moment(phi, phi', D, b, omega'', omega') evaluated as the caller writes it.
template <class Moment>
Hyperstatique::VV loaded_span_table(const Hyperstatique& beam, Moment moment) {
    Hyperstatique::VV table;
    table.reserve(beam.number_of_spans);
    for (std::size_t i = 0; i < beam.number_of_spans; ++i) {
        const double f = beam.phy[i], fp = beam.phy_prime[i], b = beam.b_spans[i];
        const double D = 1 - f * fp;
        const std::vector<double>& w2 = beam.omega_second_spans[i];
        const std::vector<double>& w1 = beam.omega_prime_spans[i];
        std::vector<double> row;
        row.reserve(w2.size());
        for (std::size_t m = 0; m < w2.size(); ++m)
            row.push_back(moment(f, fp, D, b, w2[m], w1[m]));
        table.push_back(std::move(row));
    }
    return table;
}

}  // namespace

Hyperstatique::VV Hyperstatique::LoadedSpanLeftMoment() const {
    return loaded_span_table(*this, [](double f, double fp, double D, double b, double w2, double w1) {
        return ((w2 * fp + w1) / D) * (f / b);
    });
}

Hyperstatique::VV Hyperstatique::LoadedSpanRightMoment() const {
    return loaded_span_table(*this, [](double f, double fp, double D, double b, double w2, double w1) {
        return ((f * w1 + w2) / D) * (-(fp / b));
    });
}

// The moment over support t + 1 reaches support t through phy[t]; across a
// built-in support nothing passes, so that factor is zero there.
Hyperstatique::VV Hyperstatique::LeftSupportMoments(int i, const VV& left) const {
    VV rows;
    if (i < 0)
        return rows;
    const auto si = static_cast<std::size_t>(i);
    const std::vector<double>& own = left[si];
    rows.reserve(si + 1);
    for (int s = 0; s <= i; ++s) {
        // The product runs from phy[s] up to phy[i - 1], in that order.
        double p = 1.0;
        for (int t = s; t < i; ++t) {
            const auto st = static_cast<std::size_t>(t);
            p = p * (is_built_in(built_in_supports, st + 1) ? 0.0 : phy[st]);
        }
        const double sign = power_of_minus_one(i - s);
        std::vector<double> row;
        row.reserve(own.size());
        for (double moment : own)
            row.push_back((p * sign) * moment);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The moment over support t reaches support t + 1 through phy_prime[t]; across
// a built-in support nothing passes.
Hyperstatique::VV Hyperstatique::RightSupportMoments(int i, const VV& right) const {
    VV rows;
    const int n = static_cast<int>(number_of_spans);
    if (i >= n)
        return rows;
    const auto si = static_cast<std::size_t>(i);
    const std::vector<double>& own = right[si];
    rows.reserve(static_cast<std::size_t>(n - i));
    double p = 1.0;
    for (int s = i; s < n; ++s) {
        if (s > i) {
            const auto ss = static_cast<std::size_t>(s);
            p = p * (is_built_in(built_in_supports, ss) ? 0.0 : phy_prime[ss]);
        }
        const double sign = power_of_minus_one(s - i);
        std::vector<double> row;
        row.reserve(own.size());
        for (double moment : own)
            row.push_back((sign * p) * moment);
        rows.push_back(std::move(row));
    }
    return rows;
}

Hyperstatique::VVV Hyperstatique::BendingMoments() const {
    return family_in_tasks(*this, iso_bending_moments,
                           [](double L, double, double x, double Ml, double Mr) {
                               return (1.0 - x / L) * Ml + (x * Mr) / L;
                           });
}

Hyperstatique::VVV Hyperstatique::Deflection() const {
    return family_in_tasks(*this, iso_deflections,
                           [](double L, double D, double x, double Ml, double Mr) {
                               const double t1 = (((L - x) * (x * Mr)) * (L + x)) / D;
                               const double t0 = ((((-Ml) * x) * (L - x)) * ((L + L) - x)) / D;
                               return t0 - t1;
                           });
}

Hyperstatique::VVV Hyperstatique::Rotation() const {
    return family_in_tasks(*this, iso_rotations,
                           [](double L, double D, double x, double Ml, double Mr) {
                               const double t1 = (((L * L) - ((x * x) * 3)) * Mr) / D;
                               const double t0 =
                                   (((((L * L) + (L * L)) - ((L * 6) * x)) + ((x * x) * 3)) * (-Ml)) / D;
                               return t0 - t1;
                           });
}

Hyperstatique::VVV Hyperstatique::ShearForce(bool get_all_abscissa) const {
    if (get_all_abscissa)
        return all_abscissa;

    const std::vector<std::size_t> segment = span_segments(*this);
    const int n = static_cast<int>(number_of_spans);
    VVV result;
    result.reserve(number_of_spans);
    for (int i = 0; i < n; ++i) {
        const auto si = static_cast<std::size_t>(i);
        const double L = (*L_spans)[si];
        const std::vector<double>& nodes = span_node_positions[si];
        const int ni = static_cast<int>(nodes.size());
        VV rows;
        rows.reserve(nodes.size());
        for (int j = 0; j < ni; ++j) {
            const auto sj = static_cast<std::size_t>(j);
            const double x = nodes[sj];
            static const std::vector<double> no_row;
            const std::vector<double>& iso =
                sj < iso_shear_forces[si].size() ? iso_shear_forces[si][sj] : no_row;
            std::vector<double> row;
            row.reserve(total_nodes + nodes.size());
            for (int k = 0; k < n; ++k) {
                const auto sk = static_cast<std::size_t>(k);
                const int nk = static_cast<int>(span_node_positions[sk].size());
                if (segment[sk] != segment[si]) {
                    row.insert(row.end(), static_cast<std::size_t>(nk), 0.0);
                    continue;
                }
                const std::vector<double>& Ml = span_support_moments[sk][si];
                const std::vector<double>& Mr = span_support_moments[sk][si + 1];
                if (k != i) {
                    // A straight loop into the reserved room.
                    const std::size_t at = row.size();
                    row.resize(at + static_cast<std::size_t>(nk));
                    double* out = row.data() + at;
                    for (std::size_t m = 0; m < static_cast<std::size_t>(nk); ++m)
                        out[m] = (Mr[m] - Ml[m]) / L;
                    continue;
                }
                std::size_t c = 0;
                for (int m = 0; m < nk; ++m) {
                    const auto sm = static_cast<std::size_t>(m);
                    const double d = (Mr[sm] - Ml[sm]) / L;
                    if (nodes[sm] == x) {
                        // The load stands on the section: just left of it, then just right.
                        if (c < iso.size())
                            row.push_back(d + iso[c]);
                        if (c + 1 < iso.size())
                            row.push_back(d + iso[c + 1]);
                        c += 2;
                    } else {
                        if (c < iso.size())
                            row.push_back(d + iso[c]);
                        c += 1;
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        result.push_back(std::move(rows));
    }
    return result;
}
