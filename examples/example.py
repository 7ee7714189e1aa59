"""The main job: a three-span continuous beam under moving loads, computed, then exported.

    python examples/example.py [output_folder]

The 38 JSON files go below output_folder (default: "sondravex-example" in the
system's temporary folder, never inside the source tree).
"""

import os
import sys
import tempfile

import _Sondravex as sdvx

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "sondravex-example")

out = sdvx.Output(E=[210e9] * 3, I=[1e-6] * 3, L=[20, 25, 20], steps=1.0, root=root)
out.compute()

camion = sdvx.Load(intensity=[50.0], length=[0.0], name="Essieu")
convoi = sdvx.Load(intensity=[6.0, 12.0, 12.0, 6.0, 12.0, 12.0],
                   length=[2.25, 4.5, 1.5, 5.0, 4.5, 1.5], name="Convoi BC")
udl = sdvx.Load(intensity=[12.0], length=[0.0, 4.0], name="UDL")
udl2 = sdvx.Load(intensity=[45.0, 10.0, 25.0], length=[0.0, 3.0, 5.0, 2.0], name="UDL2")
out.set_loads(point_loads=[camion, convoi], distrib_loads=[udl, udl2])
out.compute_load_envelopes()

X = out.X
supports = out.node_lengths
nodes = out.span_node_positions


def section_x(span, section):
    return supports[span] + nodes[span][section]


print(f"Continuous beam, spans {out.L_spans} m, E = 210e9, I = 1e-6, steps = {out.steps} m: "
      f"{len(X)} grid points")
print("Extreme influence ordinates (unit load):")
families = [("bending moment", "bending_moment"), ("shear force", "shear_force"),
            ("deflection", "deflection"), ("rotation", "rotation")]
units = {"bending_moment": " kN·m", "shear_force": " kN", "deflection": "", "rotation": ""}
for label, key in families:
    m = getattr(out, f"{key}_max_positions")
    load_x = out.shear_force_all_abscissa[m["i"]][m["j"]][m["k"]] if key == "shear_force" else X[m["k"]]
    print(f"  {label:<15} {m['val']:+.6g} at x = {section_x(m['i'], m['j']):g} m "
          f"(span {m['i']}, section {m['j']}), load at x = {load_x:g} m")
s = out.support_moment_max_positions
print(f"  {'support moment':<15} {s['val']:+.6g} over support {s['i']}, load at x = {X[s['j']]:g} m")

print("Load envelopes over the whole beam: point loads, distributed loads, all loads together:")
for label, key in families:
    env = getattr(out, f"{key}_general_envelope")
    p, r, c = env["point_load"], env["rectangular_load"], env["combined_load"]
    print(f"  {label:<15} {p['maximum_value']:+.6g}, {r['maximum_value']:+.6g}, {c['maximum_value']:+.6g}"
          f"{units[key]} at x = {section_x(c['span'], c['section']):g} m (loads from x = {c['position']:g} m)")
print("Combined envelopes at each family's critical section:")
for label, key in families:
    c = getattr(out, f"{key}_critical_envelope")["combined_load"]
    print(f"  {label:<15} {c['maximum_value']:+.6g}{units[key]} at x = {section_x(c['span'], c['section']):g} m")

print(f"Writing the 38 export files below {root} ...")
sys.stdout.flush()
out.export_all()

# Load positioning: the exported worst positions move the caller's text load lines
# (the first number after "/Point/" or "/Distributed/", for the load named after "::").
lines = [
    "# Charges du pont, placées depuis leur point de référence",
    "AX1 /Point/ 0 :: Essieu",
    "CV1 /Point/ 2.25 4.5 1.5 5 4.5 1.5 :: Convoi BC",
    "UD1 /Distributed/ 0 4 :: UDL",
    "UD2 /Distributed/ 0 3 5 2 :: UDL2",
]
print()
print("Moving the load lines to their worst positions (bending moment, whole beam):")
sys.stdout.flush()
positioning = sdvx.UpdatePositions(root, lines)
positioning.run()  # reads 04_Load_Envelopes, writes 05_Load_Positioning
moved = positioning.results["Global"]["Point_Load"]["bending_moment"]
print(f"  before: {lines[2]}")
print(f"  after:  {moved[2].rstrip()}")
print(f"The 24 rewritten texts are in {os.path.join(root, '05_Load_Positioning')}")
