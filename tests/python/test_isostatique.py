"""The simply supported span from Python: conversions, read-only data, influence lines."""

import pytest

from _Sondravex import Isostatique
from conftest import bits

PROPERTIES = ["E", "I", "L", "steps", "a", "b", "c", "node_positions", "omega_second", "omega_prime"]


def test_worked_example_bit_for_bit(unit_span):
    s = unit_span
    assert s.node_positions == [0.0, 5.0, 10.0]
    assert (s.a, s.b, s.c) == (3.3333333333333335, 1.6666666666666667, 3.3333333333333335)
    assert bits(s.omega_second) == bits([0.0, 6.25, 0.0])
    assert bits(s.omega_prime) == bits([-0.0, -6.25, -0.0])
    assert s.bending_moment() == [[0, 0, 0], [0, 2.5, 0], [0, 0, 0]]
    assert bits(s.eq_deflection(5)) == bits([-0.0, -20.833333333333336, -0.0])
    assert bits(s.eq_rotation(x=0)) == bits([-0.0, -6.25, -0.0])
    assert bits(s.eq_shear_force(5, False)) == bits([-0.0, -0.5, 0.5, 0.0])
    assert s.eq_shear_force(x=5, return_abscissa=True) == [0.0, 5.0, 5.0, 10.0]
    assert bits(s.shear_force()[2]) == bits([-0.0, -0.5, -1.0, 0.0])


def test_grid_of_repeated_additions():
    nodes = Isostatique(1, 1, 1.0, 0.1).node_positions
    assert nodes[-3:] == [0.8999999999999999, 0.9999999999999999, 1.0]
    assert len(nodes) == 12


def test_positional_and_keyword_construction_agree():
    by_pos = Isostatique(210e9, 1e-6, 10.0, 1.0)
    by_kw = Isostatique(steps=1.0, L=10.0, I=1e-6, E=210e9)
    for name in PROPERTIES:
        assert getattr(by_pos, name) == getattr(by_kw, name), name
    assert (by_pos.E, by_pos.I, by_pos.L, by_pos.steps) == (210e9, 1e-6, 10.0, 1.0)
    assert by_pos.a == by_pos.c and by_pos.b == by_pos.a / 2


def test_ints_convert_to_floats():
    s = Isostatique(200, 3, 10, 1)
    assert isinstance(s.E, float) and s.node_positions[-1] == 10.0


def test_matrix_shapes():
    s = Isostatique(210e9, 1e-6, 7.0, 0.5)
    n = len(s.node_positions)
    for rows in (s.bending_moment(), s.deflection(), s.rotation()):
        assert len(rows) == n and {len(r) for r in rows} == {n}
    for rows in (s.shear_force(), s.shear_force_abscissa()):
        assert len(rows) == n and {len(r) for r in rows} == {n + 1}


def test_results_are_fresh_copies(unit_span):
    first = unit_span.node_positions
    first.append(99.0)
    assert unit_span.node_positions == [0.0, 5.0, 10.0]
    assert unit_span.node_positions is not unit_span.node_positions


@pytest.mark.parametrize("name", PROPERTIES)
def test_properties_are_read_only(unit_span, name):
    before = getattr(unit_span, name)
    with pytest.raises(AttributeError):
        setattr(unit_span, name, 5.0)
    assert getattr(unit_span, name) == before


def test_default_repr_and_docstring(unit_span):
    assert repr(unit_span).startswith("<_Sondravex.Isostatique object at ")
    assert Isostatique.__doc__ == (
        "Poutre isostatique simple (une seule travée). Contrairement à Hyperstatique/Output, "
        "E/I/L/steps sont copiés par valeur : aucun piège de durée de vie ici."
    )


@pytest.mark.parametrize(
    "call",
    [
        pytest.param(lambda: Isostatique(), id="no-argument"),
        pytest.param(lambda: Isostatique(1.0, 1.0, 10.0), id="three-arguments"),
        pytest.param(lambda: Isostatique(1.0, 1.0, "10", 1.0), id="str-for-float"),
        pytest.param(lambda: Isostatique(1.0, 1.0, 10.0, 1.0, 2.0), id="five-arguments"),
        pytest.param(lambda: Isostatique(1.0, 1.0, 10.0, step=1.0), id="unknown-keyword"),
        pytest.param(lambda: Isostatique(1, 1, 10, 5).eq_shear_force(5.0), id="return_abscissa-has-no-default"),
        pytest.param(lambda: Isostatique(1, 1, 10, 5).eq_shear_force(5.0, [1]), id="list-for-bool"),
    ],
)
def test_type_errors(call):
    with pytest.raises(TypeError):
        call()


@pytest.mark.parametrize(
    "flag, doubled", [(None, False), (0, False), (2, True), (True, True)], ids=["None", "0", "2", "True"]
)
def test_bool_conversion(unit_span, flag, doubled):
    result = unit_span.eq_shear_force(5.0, flag)
    assert (result == [0.0, 5.0, 5.0, 10.0]) is doubled


@pytest.mark.parametrize(
    "L, steps, error, message",
    [
        (10.0, 0.0, ValueError, "vector too long"),
        (10.0, -1.0, ValueError, "vector too long"),
        (float("nan"), 1.0, ValueError, "vector too long"),
        (10.0, -5.0, ValueError, "Isostatique::Isostatique: "),
    ],
    ids=["zero-steps", "quotient-minus-ten", "nan-length", "never-reaching-L"],
)
def test_construction_failures(L, steps, error, message):
    with pytest.raises(error) as info:
        Isostatique(1.0, 1.0, L, steps)
    assert str(info.value).startswith(message)


def test_deflection_is_symmetric():
    """Maxwell-Betti reciprocity: the deflection matrix is symmetric, d[i][k] == d[k][i]."""
    d = Isostatique(210e9, 1e-6, 9.0, 0.5).deflection()
    scale = abs(d[len(d) // 2][len(d) // 2])
    assert all(
        abs(d[i][k] - d[k][i]) <= 1e-12 * scale for i in range(len(d)) for k in range(len(d))
    )
