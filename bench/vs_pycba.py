"""Side by side with pycba: a six-axle truck's moving-load envelope on a continuous beam.

Beam L = [20, 25, 20] m, E = 210e9, I = 1e-6 per span (pycba: EI = E * I, four
pinned supports); truck of axles 80, 80, 120, 120, 60, 60 kN at gaps 1.2, 6.0,
1.5, 4.0, 1.2 m; node spacing and truck step 0.1 and 0.05 m.

    pycba   BridgeAnalysis.run_vehicle(step) and critical_values (bending moment
            and shear), the beam results sampled at round(25 / step) intervals per
            member, so the longest span at the same spacing as ours
    python  our Python road: Hyperstatique -> bending_moments() -> Loading with the
            truck -> point_load, then compute_critical_section of every span
    output  the Output road, when the module has it: Output(E, I, L, steps, root),
            set_loads([truck], []), compute_load_envelopes() and every general and
            critical envelope read back (four families, eight envelopes)

The roads run in turn (pycba, python, output, pycba, ...) in one process; the
figures are medians of the runs, and the ratios are pycba's median over ours.
Then the whole-beam bending-moment extreme of both is printed over the truck
positions both cover: ours keep the truck whole on the beam, pycba also lets it
enter from the left end and leave at the right, so its extreme is taken over the
positions with every axle on the beam.

pycba and numpy are benchmark-only dependencies: `scripts/bench_setup.sh`
installs them into .venv. Run after a build:

    PYTHONPATH=build .venv/bin/python bench/vs_pycba.py [runs]
"""

import statistics
import sys
import tempfile
import time

try:
    import numpy as np
    import pycba
except ImportError as missing:
    sys.exit(f"vs_pycba: {missing.name} is missing; run scripts/bench_setup.sh first")

import _Sondravex as sv

E, I, L = [210e9] * 3, [1e-6] * 3, [20.0, 25.0, 20.0]
AXLES = [80.0, 80.0, 120.0, 120.0, 60.0, 60.0]
GAPS = [1.2, 6.0, 1.5, 4.0, 1.2]
TRUCK = sv.Load(AXLES, [0.0] + GAPS, "Camion")
TRUCK_LENGTH = sum(GAPS)
STEPS = [0.1, 0.05]
ENVELOPES = [
    f"{family}_{kind}_envelope"
    for family in ("bending_moment", "shear_force", "deflection", "rotation")
    for kind in ("general", "critical")
]


def python_road(steps):
    beam = sv.Hyperstatique(E, I, L, steps)
    nodes = beam.span_node_positions
    loading = sv.Loading(beam.bending_moments(), beam.points_x_coordinates(nodes), nodes, beam.L_spans,
                         [TRUCK], [])
    extreme = loading.point_load["maximum_value"]
    for span in range(beam.number_of_spans):
        loading.compute_critical_section(span)
    return extreme


def output_road(steps, root):
    out = sv.Output(E, I, L, steps, root)
    out.set_loads([TRUCK], [])
    out.compute_load_envelopes()
    envelopes = [getattr(out, name) for name in ENVELOPES]
    return envelopes[0]["point_load"]["maximum_value"]


def pycba_road(steps):
    beam = pycba.BeamAnalysis(L, E[0] * I[0], [-1, 0] * (len(L) + 1))
    beam.npts = round(max(L) / steps)
    # pycba places axle i at front - axle_coords[i]: our last axle goes first.
    truck = pycba.Vehicle(axle_spacings=np.array(GAPS[::-1]), axle_weights=np.array(AXLES[::-1]))
    bridge = pycba.BridgeAnalysis(beam, truck)
    envelope = bridge.run_vehicle(steps)
    bridge.critical_values(envelope)
    return bridge


def pycba_whole_truck_extreme(bridge):
    """The moment of largest magnitude, with its sign, over the positions with the truck whole on the beam."""
    tol = 1e-9
    best = 0.0
    for front, result in zip(bridge.pos, bridge.vResults):
        if front - TRUCK_LENGTH < -tol or front > sum(L) + tol:
            continue
        for m in (result.results.M.max(), result.results.M.min()):
            if abs(m) > abs(best):
                best = float(m)
    return best


def timed(work):
    t0 = time.perf_counter()
    value = work()
    return time.perf_counter() - t0, value


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    has_output = hasattr(sv, "Output")
    roads = ["pycba", "python"] + (["output"] if has_output else [])
    print(f"beam L = {L}, E = 210e9, I = 1e-6, six-axle truck {AXLES} kN, gaps {GAPS} m")
    print(f"medians of {runs} alternated runs, seconds; ratio = pycba / ours")
    if not has_output:
        print("(this module has no Output: the Output road is not run)")
    header = f"{'steps':<6} {'nodes':>6}" + "".join(f" {name:>10}" for name in roads)
    header += "".join(f" {'pycba/' + name:>14}" for name in roads[1:])
    print(header)
    checks = []
    with tempfile.TemporaryDirectory() as root:
        for steps in STEPS:
            times = {name: [] for name in roads}
            bridge = ours = None
            for _ in range(runs):
                t, bridge = timed(lambda: pycba_road(steps))
                times["pycba"].append(t)
                t, ours = timed(lambda: python_road(steps))
                times["python"].append(t)
                if has_output:
                    t, from_output = timed(lambda: output_road(steps, root))
                    times["output"].append(t)
                    if from_output != ours:
                        print(f"  Output and Loading differ at steps {steps}: {from_output!r} vs {ours!r}")
            med = {name: statistics.median(ts) for name, ts in times.items()}
            nodes = sv.Hyperstatique(E, I, L, steps).total_nodes
            line = f"{steps:<6} {nodes:>6}" + "".join(f" {med[name]:>10.4f}" for name in roads)
            line += "".join(f" {med['pycba'] / med[name]:>13.1f}x" for name in roads[1:])
            print(line)
            checks.append((steps, ours, pycba_whole_truck_extreme(bridge)))
    print("\nwhole-beam bending-moment extreme, truck whole on the beam (kN m):")
    for steps, ours, theirs in checks:
        rel = abs(ours - theirs) / max(abs(theirs), 1e-300)
        verdict = "same" if rel < 1e-9 else "DIFFERENT"
        print(f"  steps {steps:<5} ours {ours!r:<22} pycba {theirs!r:<22} relative difference {rel:.1e}: {verdict}")


if __name__ == "__main__":
    main()
