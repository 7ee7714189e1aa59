"""A short tour of the engine: a simply supported span, a continuous beam, and moving loads on it."""

import _Sondravex as sv

print("Simply supported span, L = 10 m, E = 210 GPa, I = 1e-6 m^4")
span = sv.Isostatique(E=210e9, I=1e-6, L=10.0, steps=2.5)
print("  nodes:", span.node_positions)
print(f"  flexibilities: a = {span.a!r}, b = {span.b!r}, c = {span.c!r}")
print("  bending-moment influence line at mid-span:", span.eq_bending_moment(5.0))

print()
print("Continuous beam over three spans, L = [20, 25, 20] m, steps = 0.5 m")
E, I, L = [210e9] * 3, [1e-6] * 3, [20.0, 25.0, 20.0]
beam = sv.Hyperstatique(E, I, L, 0.5)
print(" ", beam, "with", beam.total_nodes, "grid points")
print("  focal ratios: phy =", beam.phy, " phy_prime =", beam.phy_prime)
X = beam.points_x_coordinates(beam.span_node_positions)
row = beam.support_moment[1]
g = max(range(len(row)), key=lambda k: abs(row[k]))
print(f"  moment over support 1: extreme {row[g]:.4f} m per unit load, load at x = {X[g]} m")

print()
print("Moving loads on the bending-moment family")
axle = sv.Load(intensity=[50.0], length=[0.0], name="Essieu")
convoy = sv.Load(intensity=[6.0, 12.0, 12.0, 6.0, 12.0, 12.0],
                 length=[2.25, 4.5, 1.5, 5.0, 4.5, 1.5], name="Convoi BC")
udl = sv.Load(intensity=[12.0], length=[0.0, 4.0], name="UDL")
loading = sv.Loading(beam.bending_moments(), X, beam.span_node_positions, beam.L_spans,
                     [axle, convoy], [udl])
for name in ("point_load", "rectangular_load", "combined_load"):
    env = getattr(loading, name)
    print(f"  {name:<17} extreme {env['maximum_value']:10.3f} kN·m "
          f"at span {env['span']}, section {env['section']}")
