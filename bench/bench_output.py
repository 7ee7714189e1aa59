"""Times the results object Output through Python, against its targets.

Beam E = 210e9, I = 1e-6 per span, L = [20, 25, 20] at steps 0.1 and 0.05 (653
and 1,303 grid points), with the four loads of the set_loads docstring: the
50 kN axle, the six-axle convoy, 12 kN/m over 4 m and 45/10/25 kN/m over 3/5/2 m.

Printed for each step, best and median of RUNS runs, in seconds:
  compute                 the four families, abscissae and extremes (forced);
  envelopes               compute_load_envelopes (forced), all four loads;
  lone Loading            one Loading built alone on BM with the same loads: the
                          yardstick; target envelopes <= 1.5x lone Loading;
  envelopes, axles only   the same two figures with the two point loads alone;
  read <family>           reading the property from Python, against building the
                          same nested lists from flat rows in the same process
                          (array('d', row).tolist() per row); target <= 1.3x;
  peak memory             the process's peak resident size after the step (each
                          step runs in a process of its own).
Then the growth of every figure from 0.1 to 0.05; target <= 4.5x, but for the
envelopes with distributed loads, whose exact integration windows grow with the
grid too (the point-load figures carry that target instead).

The lone Loading is built from Python, so its time includes converting BM into
the engine's vectors; that conversion is timed too (a Loading without loads on
the same family) and printed, so the ratio can be read either way.

Then the export: in a further process of its own per step, the main job as a user
runs it (compute, compute_load_envelopes, then export_all into a temporary folder,
RUNS times, every run rewriting the 38 files): best and median seconds of
export_all, megabytes written (10**6 bytes), megabytes per second on the best run
(target >= 200 at steps 0.05), its growth from 0.1 to 0.05 (target <= 4.5x), and
the process's peak resident size over the whole run (target < 1 GiB at 0.05).

Other work on the machine makes timings noisy: read the best column first.

    python bench/bench_output.py [module_dir]

module_dir (the build directory holding _Sondravex) may also come from PYTHONPATH.
"""

import json
import os
import resource
import statistics
import subprocess
import sys
import time
from array import array

RUNS = 7
E, I, L = [210e9] * 3, [1e-6] * 3, [20.0, 25.0, 20.0]
STEPS = [0.1, 0.05]
FAMILIES = ["BM", "SF", "Def", "Rot", "shear_force_all_abscissa"]
TARGET_ENVELOPES, TARGET_READ, TARGET_GROWTH = 1.5, 1.3, 4.5
TARGET_EXPORT_MBPS, TARGET_PEAK_MIB = 200, 1024


def timings(work):
    """Best and median of RUNS runs; what work returns is released after the clock stops."""
    seconds = []
    for _ in range(RUNS):
        t0 = time.perf_counter()
        result = work()
        seconds.append(time.perf_counter() - t0)
        del result
    return min(seconds), statistics.median(seconds)


def peak_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0


def docstring_loads():
    """The point and distributed loads of the set_loads docstring."""
    from _Sondravex import Load

    point_loads = [
        Load([50.0], [0.0], "Essieu"),
        Load([6.0, 12.0, 12.0, 6.0, 12.0, 12.0], [2.25, 4.5, 1.5, 5.0, 4.5, 1.5], "Convoi BC"),
    ]
    distrib_loads = [Load([12.0], [0.0, 4.0], "UDL"), Load([45.0, 10.0, 25.0], [0.0, 3.0, 5.0, 2.0], "UDL2")]
    return point_loads, distrib_loads


def measure_export(steps):
    """The main job in this process: compute, envelopes, then export_all RUNS times."""
    import shutil
    import tempfile
    from pathlib import Path

    from _Sondravex import Output

    root = Path(tempfile.mkdtemp(prefix="sondravex-bench-"))
    try:
        out = Output(E, I, L, steps, root)
        out.set_loads(*docstring_loads())
        t0 = time.perf_counter()
        out.compute()
        out.compute_load_envelopes()
        figures = {"compute and envelopes": time.perf_counter() - t0}
        figures["export_all"] = timings(out.export_all)
        files = [f for f in root.rglob("*") if f.is_file()]
        figures["files"] = len(files)
        figures["MB written"] = sum(f.stat().st_size for f in files) / 1e6
        figures["peak MiB"] = peak_mib()
    finally:
        shutil.rmtree(root)
    return figures


def measure(steps):
    """Every figure of one step, in this process."""
    from _Sondravex import Loading, Output

    point_loads, distrib_loads = docstring_loads()

    out = Output(E, I, L, steps)
    out.set_loads(point_loads, distrib_loads)
    figures = {"nodes": out.span_node_positions and sum(len(row) for row in out.span_node_positions)}
    figures["compute"] = timings(lambda: out.compute(True))
    figures["envelopes"] = timings(lambda: out.compute_load_envelopes(True))
    # Everything so far is native: the beam, its families and the envelope waves.
    figures["peak MiB, Output alone"] = peak_mib()

    axles = Output(E, I, L, steps)
    axles.set_loads(point_loads, [])
    axles.compute()
    bm, x, nodes, spans = out.BM, out.X, out.span_node_positions, out.L_spans
    figures["lone Loading"] = timings(lambda: Loading(bm, x, nodes, spans, point_loads, distrib_loads))
    figures["envelopes, axles only"] = timings(lambda: axles.compute_load_envelopes(True))
    figures["lone Loading, axles only"] = timings(lambda: Loading(bm, x, nodes, spans, point_loads, []))
    figures["converting BM into a Loading"] = timings(lambda: Loading(bm, x, nodes, spans, [], []))
    del bm

    for name in FAMILIES:
        flat = [[array("d", row) for row in section] for section in getattr(out, name)]
        figures[f"read {name}"] = timings(lambda: getattr(out, name))
        figures[f"flat rows of {name}"] = timings(lambda: [[row.tolist() for row in sec] for sec in flat])
        del flat
    figures["peak MiB, with the Python lists"] = peak_mib()
    return figures


def verdict(ok):
    return "ok" if ok else "MISSED"


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--one-step":
        print(json.dumps(measure(float(sys.argv[2]))))
        return
    if len(sys.argv) > 2 and sys.argv[1] == "--export-step":
        # export_all's success lines reach stdout unflushed, after this one.
        print(json.dumps(measure_export(float(sys.argv[2]))), flush=True)
        return
    env = dict(os.environ)
    if len(sys.argv) > 1:
        env["PYTHONPATH"] = sys.argv[1] + (os.pathsep + env["PYTHONPATH"] if env.get("PYTHONPATH") else "")
    results = {}
    for steps in STEPS:
        run = subprocess.run([sys.executable, __file__, "--one-step", str(steps)], env=env, check=True,
                             capture_output=True, text=True)
        results[steps] = json.loads(run.stdout.strip().splitlines()[-1])
    exports = {}
    for steps in STEPS:
        run = subprocess.run([sys.executable, __file__, "--export-step", str(steps)], env=env, check=True,
                             capture_output=True, text=True)
        exports[steps] = json.loads(next(line for line in run.stdout.splitlines() if line.startswith("{")))

    print(f"Output, L = {L}, E = 210e9, I = 1e-6, the four set_loads loads; "
          f"best / median of {RUNS} runs, seconds")
    memory = ("peak MiB, Output alone", "peak MiB, with the Python lists")
    names = [k for k in results[STEPS[0]] if k != "nodes" and k not in memory]
    print(f"{'':36}" + "".join(f"{f'steps {s} ({results[s]['nodes']} nodes)':>30}" for s in STEPS)
          + f"{'growth (best)':>16}")
    growth = {}
    for name in names:
        cells = "".join(f"{results[s][name][0]:>14.4f} /{results[s][name][1]:>13.4f}" for s in STEPS)
        growth[name] = results[STEPS[1]][name][0] / results[STEPS[0]][name][0]
        judged = "(distributed)" if name in ("envelopes", "lone Loading") else \
            verdict(growth[name] <= TARGET_GROWTH)
        print(f"{name:36}{cells}{growth[name]:>10.2f}x {judged}")
    for name in memory:
        print(f"{name:36}" + "".join(f"{results[s][name]:>30.1f}" for s in STEPS))

    print()
    print("targets, on the best of runs")
    for s in STEPS:
        r = results[s]
        ratio = r["envelopes"][0] / r["lone Loading"][0]
        bare = r["envelopes"][0] / max(r["lone Loading"][0] - r["converting BM into a Loading"][0], 1e-12)
        print(f"  steps {s}: compute_load_envelopes / lone BM Loading: {ratio:5.2f}x  target <= "
              f"{TARGET_ENVELOPES}x {verdict(ratio <= TARGET_ENVELOPES)}  (against the Loading without "
              f"its input conversion: {bare:.2f}x; axles only: "
              f"{r['envelopes, axles only'][0] / r['lone Loading, axles only'][0]:.2f}x)")
        for name in FAMILIES:
            ratio = r[f"read {name}"][0] / r[f"flat rows of {name}"][0]
            print(f"  steps {s}: read {name:25} / flat rows: {ratio:5.2f}x  target <= {TARGET_READ}x "
                  f"{verdict(ratio <= TARGET_READ)}")
    missed = [n for n in names if n not in ("envelopes", "lone Loading") and growth[n] > TARGET_GROWTH]
    print(f"  growth per halving of the step, but for distributed loads: target <= {TARGET_GROWTH}x: "
          + ("ok" if not missed else "MISSED by " + ", ".join(missed)))
    if any(n.startswith("read ") for n in missed):
        floor = max(growth[n] for n in names if n.startswith("flat rows"))
        print(f"    (the plain-Python floor itself grows up to {floor:.2f}x: making that many float objects "
              f"outgrows the caches, whoever makes them)")

    report_export(exports)


def report_export(exports):
    print()
    print(f"export_all after compute_load_envelopes, into a temporary folder; best / median of {RUNS} runs")
    first, last = exports[STEPS[0]], exports[STEPS[-1]]
    for s, r in exports.items():
        best, median = r["export_all"]
        print(f"  steps {s}: compute and envelopes {r['compute and envelopes']:.3f} s, export_all "
              f"{best:.3f} / {median:.3f} s, {r['files']} files, {r['MB written']:.1f} MB, "
              f"{r['MB written'] / best:.0f} MB/s, peak {r['peak MiB']:.0f} MiB")
    rate = last["MB written"] / last["export_all"][0]
    growth = last["export_all"][0] / first["export_all"][0]
    print(f"  steps {STEPS[-1]}: {rate:.0f} MB/s  target >= {TARGET_EXPORT_MBPS} "
          f"{verdict(rate >= TARGET_EXPORT_MBPS)}; peak {last['peak MiB']:.0f} MiB  target < {TARGET_PEAK_MIB} "
          f"{verdict(last['peak MiB'] < TARGET_PEAK_MIB)}")
    print(f"  export_all growth from {STEPS[0]} to {STEPS[-1]}: {growth:.2f}x  target <= {TARGET_GROWTH}x "
          f"{verdict(growth <= TARGET_GROWTH)} (the data grow "
          f"{last['MB written'] / first['MB written']:.2f}x)")


if __name__ == "__main__":
    main()
