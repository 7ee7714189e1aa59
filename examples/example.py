"""A short tour of the engine: one simply supported span."""

import _Sondravex as sv

span = sv.Isostatique(E=210e9, I=1e-6, L=10.0, steps=2.5)
print("Simply supported span, L = 10 m, E = 210 GPa, I = 1e-6 m^4")
print("  nodes:", span.node_positions)
print(f"  flexibilities: a = {span.a!r}, b = {span.b!r}, c = {span.c!r}")
print("  bending-moment influence line at mid-span:", span.eq_bending_moment(5.0))
