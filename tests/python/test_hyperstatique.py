"""The continuous beam from Python: worked examples to the last bit, the holder's copies, refusals."""

import pytest

from _Sondravex import Hyperstatique
from conftest import bits

MEMBERS = [
    "number_of_spans", "steps", "L_spans", "E_spans", "I_spans", "a_spans", "b_spans", "c_spans",
    "phy", "phy_prime", "support_moment", "span_node_positions", "total_nodes",
    "bending_moments", "rotation", "shear_force", "deflection", "points_x_coordinates", "__repr__",
]
PROPERTIES = MEMBERS[:13]


def test_two_spans_worked_example(two_spans):
    h = two_spans
    assert h.number_of_spans == 2 and h.total_nodes == 6
    assert h.phy == [0.0, 0.25] and h.phy_prime == [0.25, 0.0]
    assert bits(h.support_moment[1]) == bits([-0.0, -0.9375, -0.0, 0.0, -0.9375, 0.0])
    assert h.points_x_coordinates(h.span_node_positions) == [0, 5, 10, 10, 15, 20]
    # Unit load at the middle of span 0 (grid point 1), then of span 1 (grid point 4).
    bm, defl, rot, sf = h.bending_moments(), h.deflection(), h.rotation(), h.shear_force()
    assert bits(bm[0][1]) == bits([0.0, 2.03125, 0.0, 0.0, -0.46875, 0.0])
    assert defl[0][1][1] == -14.973958333333336  # about -23 P L^3 / 1536 EI
    assert rot[0][0][1] == -4.6875
    assert bits(sf[0][1]) == bits([-0.0, -0.59375, 0.40625, 0.0, 0.0, -0.09375, 0.0])
    assert h.shear_force(True)[0][1] == [0, 5, 5, 10, 10, 15, 20]


def test_built_in_interior_support():
    """The shared support keeps the loaded side's moment; nothing crosses it."""
    h = Hyperstatique([1.0] * 4, [1.0] * 4, [10.0, 0.0, 10.0, 10.0], 5.0)
    assert h.phy == [0.0, 0.5, 0.2857142857142857] and h.phy_prime == [0.5, 0.25, 0.0]
    assert bits(h.support_moment[1]) == bits(
        [-0.0, -1.875, -0.0, 0.0, -1.607142857142857, 0.0, -0.0, 0.5357142857142856, -0.0])
    assert bits(h.support_moment[2]) == bits(
        [0.0, 0.0, 0.0, -0.0, -0.5357142857142857, -0.0, 0.0, -1.0714285714285712, 0.0])
    assert all(v == 0.0 for row in h.bending_moments()[0] for v in row[3:])


def test_fixed_left_end():
    h = Hyperstatique([1.0, 1.0], [1.0, 1.0], [0.0, 10.0], 5.0)
    assert h.L_spans == [10.0] and h.phy == [0.5]
    assert [bits(r) for r in h.support_moment] == [bits([0.0, -1.875, 0.0]), bits([-0.0, -0.0, -0.0])]


def test_holder_keeps_its_own_copies():
    E, I, L = [2.0, 5.0, 3.0], [4.0, 6.0, 7.0], [10.0, 0.0, 10.0]
    h = Hyperstatique(E, I, L, 5.0)
    assert (E, I, L) == ([2.0, 5.0, 3.0], [4.0, 6.0, 7.0], [10.0, 0.0, 10.0])
    assert (h.E_spans, h.I_spans, h.L_spans) == ([2.0, 3.0], [4.0, 7.0], [10.0, 10.0])
    L.clear()
    E.append(1.0)
    assert h.L_spans == [10.0, 10.0] and len(h.bending_moments()) == 2
    first = h.L_spans
    first.append(99.0)
    assert h.L_spans == [10.0, 10.0]
    assert h.bending_moments() == h.bending_moments()
    assert h.bending_moments() is not h.bending_moments()


def test_shapes_and_keywords():
    h = Hyperstatique(E=[1.0] * 3, I=[1.0] * 3, L=[4.0, 6.0, 5.0], steps=2.0)
    assert h.points_x_coordinates(positions=h.span_node_positions) == [0, 2, 4, 4, 6, 8, 10, 10, 12, 14, 15]
    n = h.total_nodes
    for family in (h.bending_moments(), h.rotation(), h.deflection()):
        assert [len(s) for s in family] == [3, 4, 4]
        assert all(len(row) == n for s in family for row in s)
    sf = h.shear_force()
    assert sf == h.shear_force(get_all_abscissa=False)
    assert all(len(row) == n + 1 for s in sf for row in s)
    ab = h.shear_force(True)
    assert [[len(r) for r in s] for s in ab] == [[len(r) for r in s] for s in sf]


def test_repr_docstring_and_member_order():
    h = Hyperstatique([210e9] * 3, [1e-6] * 3, [20.0, 25.0, 20.0], 1.0)
    assert repr(h) == "<Hyperstatique number_of_spans=3>"
    assert Hyperstatique.__doc__.startswith(
        "Poutre continue hyperstatique (plusieurs travées). E/I/L sont copiés à la construction "
        "(voir note de durée de vie en tête de bindings) — ")
    own = [name for name in Hyperstatique.__dict__ if name in MEMBERS]
    assert own == MEMBERS


@pytest.mark.parametrize("name", PROPERTIES)
def test_properties_are_read_only(two_spans, name):
    h = two_spans
    with pytest.raises(AttributeError):
        setattr(h, name, getattr(h, name))


@pytest.mark.parametrize(
    "E, I",
    [([1.0], [1.0, 1.0, 1.0]), ([1.0, 1.0, 1.0], [1.0, 1.0]), ([], [])],
    ids=["E_short", "I_short", "both_empty"],
)
def test_refuses_E_or_I_shorter_than_L(E, I):
    L = [10.0, 0.0, 10.0]
    with pytest.raises(ValueError, match=r"^Hyperstatique::Hyperstatique: "):
        Hyperstatique(E, I, L, 5.0)
    assert L == [10.0, 0.0, 10.0]


def test_points_x_coordinates_refuses_too_many_rows(two_spans):
    h = two_spans
    assert h.points_x_coordinates([[0.0], [0.0], [1.0]]) == [0.0, 10.0, 21.0]
    with pytest.raises(ValueError, match=r"^Hyperstatique::PointsXCoordinates: "):
        h.points_x_coordinates([[0.0]] * 4)


def test_missing_steps_is_a_type_error():
    with pytest.raises(TypeError):
        Hyperstatique([1.0], [1.0], [1.0])
