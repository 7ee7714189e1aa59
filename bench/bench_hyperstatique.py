"""Times the continuous beam through Python: construction and each influence family.

Beam E = 210e9, I = 1e-6 per span, L = [20, 25, 20] at steps 0.2, 0.1 and 0.05;
best of a few runs, with the growth factor from one spacing to the next. The
figures include building the nested Python lists of every result, which costs
far more than the computation; the column plain_lists builds, in plain Python, nested
float lists of the same size (total_nodes rows of total_nodes floats) as a
yardstick for what the interpreter alone needs for results of that size.
beam+families builds the beam and reads its four families; flat_rows builds the
same four families' lists from ready flat rows (array('d').tolist()), the floor of
that column: their growth per halving of the step should match.

    python bench/bench_hyperstatique.py [module_dir]

module_dir (the build directory holding _Sondravex) may also come from PYTHONPATH.
"""

import sys
import time
from array import array

if len(sys.argv) > 1:
    sys.path.insert(0, sys.argv[1])

from _Sondravex import Hyperstatique  # noqa: E402

RUNS = 3
E, I, L = [210e9] * 3, [1e-6] * 3, [20.0, 25.0, 20.0]
STEPS = [0.2, 0.1, 0.05]


def best_seconds(work):
    best = float("inf")
    for _ in range(RUNS):
        t0 = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - t0)
    return best


def all_of(beam):
    return beam.bending_moments(), beam.shear_force(), beam.deflection(), beam.rotation()


FLAT = {}


def flat_rows(beam):
    """The four families' rows as flat arrays, made once per grid: what building their lists costs alone."""
    n = beam.total_nodes
    if n not in FLAT:
        FLAT[n] = [[array("d", [0.5]) * (n + (family == 1)) for _ in range(n)] for family in range(4)]
    return FLAT[n]


def main():
    columns = {
        "construction": lambda h, s: Hyperstatique(E, I, L, s),
        "bending_moments": lambda h, s: h.bending_moments(),
        "shear_force": lambda h, s: h.shear_force(),
        "deflection": lambda h, s: h.deflection(),
        "rotation": lambda h, s: h.rotation(),
        "plain_lists": lambda h, s: [[float(k) for k in range(h.total_nodes)] for _ in range(h.total_nodes)],
        "beam+families": lambda h, s: all_of(Hyperstatique(E, I, L, s)),
        "flat_rows": lambda h, s: [[row.tolist() for row in flat] for flat in flat_rows(h)],
    }
    print(f"beam L = {L}, E = 210e9, I = 1e-6 (through Python); best of {RUNS} runs, seconds")
    print(f"{'steps':<6} {'nodes':>6}" + "".join(f" {name:>15}" for name in columns))
    previous = None
    for steps in STEPS:
        beam = Hyperstatique(E, I, L, steps)
        times = [best_seconds(lambda: work(beam, steps)) for work in columns.values()]
        print(f"{steps:<6} {beam.total_nodes:>6}" + "".join(f" {t:>15.6f}" for t in times))
        if previous:
            print(f"{'growth':<6} {'':>6}" + "".join(f" {t / p:>14.2f}x" for t, p in zip(times, previous)))
        previous = times


if __name__ == "__main__":
    main()
