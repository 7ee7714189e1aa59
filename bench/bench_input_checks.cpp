// Prints what the refusal of non-finite input costs a Loading: the scan of
// everything it is given (family ordinates, abscissae, section lists, spans and
// loads) against a whole construction, on the bending-moment family of
// E = 210e9, I = 1e-6, L = [20, 25, 20] at 0.05 m (1,303 grid points) with the
// six-axle convoy alone, and with the four loads of the loading benchmark.
// The scan is one read of the data; the construction is O(N^2) per load.

#include <cstdio>
#include <vector>

#include "Sondravex/Hyperstatique.h"
#include "Sondravex/InputChecks.h"
#include "Sondravex/Loading.h"
#include "bench/timing.h"

int main() {
    std::vector<double> E{210e9, 210e9, 210e9}, I{1e-6, 1e-6, 1e-6}, L{20, 25, 20};
    const Hyperstatique h(E, I, L, 0.05);
    const auto curves = h.BendingMoments();
    const auto position = h.PointsXCoordinates(h.span_node_positions);
    const auto& nodes = h.span_node_positions;

    const std::vector<load> truck = {
        {{6.0, 12.0, 12.0, 6.0, 12.0, 12.0}, {2.25, 4.5, 1.5, 5.0, 4.5, 1.5}, "Convoi BC"}};
    const std::vector<load> points = {{{50.0}, {0.0}, "Essieu"}, truck[0]};
    const std::vector<load> stretches = {{{12.0}, {0.0, 4.0}, "UDL"}, {{45.0, 10.0, 25.0}, {0.0, 3.0, 5.0, 2.0}, "UDL2"}};
    const std::vector<load> none;

    std::printf("%zu grid points, %zu ordinates scanned\n", position.size(), position.size() * position.size());
    const double scan = bench::best_seconds(
        [&] { check_loading_inputs("Loading::Loading", curves, position, nodes, L, points, stretches); }, 50);
    struct Case {
        const char* name;
        const std::vector<load>& p;
        const std::vector<load>& d;
    };
    for (const Case& c : {Case{"six-axle truck", truck, none}, Case{"four loads", points, stretches}}) {
        const double build = bench::best_seconds([&] { Loading ld(curves, position, nodes, L, c.p, c.d); }, 7);
        std::printf("%-15s construction %8.3f ms, scan %6.3f ms: %5.2f %%\n", c.name, build * 1e3, scan * 1e3,
                    100.0 * scan / build);
    }
}
