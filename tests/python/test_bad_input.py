"""Wrong input is refused with an exception that names the function and the argument.

Never a crashed interpreter, a NaN passed off as a result, or an exhausted machine.
"""

import json
import pathlib
import resource
import time
import tomllib

import pytest

import _Sondravex as sv
from conftest import UNDER_ASAN, bits, run_child
from _Sondravex import Configuration, Hyperstatique, Isostatique, Load, Loading, Output

NAN, INF = float("nan"), float("inf")
E2, I2 = [210e9, 210e9], [1e-6, 1e-6]


def with_(family, **changes):
    """The Loading arguments of `family` with some of them replaced."""
    return {**family, **changes}


def nan_at(curves, s, c, g):
    rows = [[list(row) for row in span] for span in curves]
    rows[s][c][g] = NAN
    return rows


def assign(obj, name, value):
    setattr(obj, name, value)


# (id, call on the span_family fixture, exception, start of the message)
REFUSALS = [
    ("isostatique-zero-E", lambda f: Isostatique(0.0, 1e-6, 10.0, 1.0), ValueError,
     "Isostatique::Isostatique: E vaut 0 ;"),
    ("isostatique-nan-I", lambda f: Isostatique(210e9, NAN, 10.0, 1.0), ValueError,
     "Isostatique::Isostatique: I vaut nan ;"),
    ("hyperstatique-negative-E", lambda f: Hyperstatique([210e9, -1.0], I2, [10.0, 10.0], 1.0), ValueError,
     "Hyperstatique::Hyperstatique: E[1] vaut -1 ;"),
    ("hyperstatique-infinite-I", lambda f: Hyperstatique(E2, [INF, 1e-6], [10.0, 10.0], 1.0), ValueError,
     "Hyperstatique::Hyperstatique: I[0] vaut inf ;"),
    ("hyperstatique-EI-overflow", lambda f: Hyperstatique([1e200], [1e200], [10.0], 1.0), ValueError,
     "Hyperstatique::Hyperstatique: E[0]·I[0] vaut inf"),
    ("hyperstatique-negative-L", lambda f: Hyperstatique(E2, I2, [10.0, -2.0], 1.0), ValueError,
     "Hyperstatique::Hyperstatique: L[1] vaut -2 ;"),
    ("hyperstatique-two-zero-spans-at-an-end", lambda f: Hyperstatique([1.0] * 3, [1.0] * 3, [10.0, 0.0, 0.0], 1.0),
     ValueError, "Hyperstatique::Hyperstatique: L[1] et L[2] valent 0.0"),
    ("hyperstatique-two-zero-spans-inside",
     lambda f: Hyperstatique([1.0] * 4, [1.0] * 4, [10.0, 0.0, 0.0, 10.0], 1.0),
     ValueError, "Hyperstatique::Hyperstatique: L[1] et L[2] valent 0.0"),
    # The span's own refusal of a length that is not a number keeps its message.
    ("hyperstatique-nan-L-keeps-its-message", lambda f: Hyperstatique(E2, I2, [10.0, NAN], 1.0), ValueError,
     "vector too long"),
    ("load-nan-intensity", lambda f: Load([6.0, NAN], [2.25, 4.5], "Convoi BC"), ValueError,
     'Load::Load: intensity[1] vaut nan (charge "Convoi BC") ;'),
    ("load-infinite-length", lambda f: Load([12.0], [0.0, INF], "UDL"), ValueError,
     'Load::Load: length[1] vaut inf (charge "UDL") ;'),
    ("load-intensity-setter", lambda f: assign(Load([1.0], [0.0]), "intensity", [1.0, -INF]), ValueError,
     "Load::intensity: intensity[1] vaut -inf ;"),
    ("load-length-setter", lambda f: assign(Load([1.0], [0.0]), "length", [NAN]), ValueError,
     "Load::length: length[0] vaut nan ;"),
    ("configuration-load-from-data-span",
     lambda f: Configuration().load_from_data([10.0, NAN], 1.0, [210e9], [1e-6], [], []), ValueError,
     "Configuration::loadFromData: spans[1] vaut nan ;"),
    ("configuration-load-from-data-young-module",
     lambda f: Configuration().load_from_data([10.0], 1.0, [INF], [1e-6], [], []), ValueError,
     "Configuration::loadFromData: young_module[0] vaut inf ;"),
    ("configuration-spans-setter", lambda f: assign(Configuration(), "spans", [INF]), ValueError,
     "Configuration::spans: spans[0] vaut inf ;"),
    ("configuration-steps-setter", lambda f: assign(Configuration(), "steps", NAN), ValueError,
     "Configuration::steps: steps vaut nan ;"),
    ("configuration-inertie-setter", lambda f: assign(Configuration(), "inertie", [1.0, NAN]), ValueError,
     "Configuration::inertie: inertie[1] vaut nan ;"),
    ("configuration-young-module-setter", lambda f: assign(Configuration(), "young_module", [-INF]), ValueError,
     "Configuration::young_module: young_module[0] vaut -inf ;"),
    ("loading-nan-ordinate", lambda f: Loading(**with_(f, curves=nan_at(f["curves"], 0, 1, 2))), ValueError,
     "Loading::Loading: curves[0][1][2] vaut nan ;"),
    ("loading-infinite-abscissa", lambda f: Loading(**with_(f, position=[0.0, INF, 10.0])), ValueError,
     "Loading::Loading: position[1] vaut inf ;"),
    ("loading-nan-section", lambda f: Loading(**with_(f, span_node_positions=[[0.0, NAN, 10.0]])), ValueError,
     "Loading::Loading: span_node_positions[0][1] vaut nan ;"),
    ("loading-nan-span", lambda f: Loading(**with_(f, spans=[NAN])), ValueError,
     "Loading::Loading: spans[0] vaut nan ;"),
    ("loading-spans-setter", lambda f: assign(Loading(**f), "spans", [NAN]), ValueError,
     "Loading::spans: spans[0] vaut nan ;"),
    ("loading-one-point-load", lambda f: Loading(**f).one_point_load(NAN, 0, 1, 1), ValueError,
     "Loading::onePointLoad: intensity vaut nan ;"),
    ("loading-one-rectangular-load", lambda f: Loading(**f).one_rectangular_load(INF, 0, 1, 0, 2), ValueError,
     "Loading::oneRectangularLoad: intensity vaut inf ;"),
    ("loading-plural-point-load", lambda f: Loading(**f).plural_point_load([50.0], [NAN], 0, 1), ValueError,
     "Loading::pluralPointLoad: length[0] vaut nan ;"),
    ("loading-plural-rectangular-load",
     lambda f: Loading(**f).plural_rectangular_load([NAN], [0.0, 4.0], 0, 1), ValueError,
     "Loading::pluralRectangularLoad: intensity[0] vaut nan ;"),
    ("loading-unconstructed-load-in-a-list", lambda f: Loading(**with_(f, point_loads=[Load.__new__(Load)])),
     TypeError, "Load: objet non construit"),
]


@pytest.mark.parametrize("call, error, message", [case[1:] for case in REFUSALS], ids=[case[0] for case in REFUSALS])
def test_refusals_name_the_argument(span_family, call, error, message):
    with pytest.raises(error) as info:
        call(span_family)
    assert str(info.value).startswith(message), str(info.value)


def test_valid_degenerate_input_is_still_accepted(span_family):
    """A zero-length span is a built-in support; a span of length 0 keeps its single node."""
    assert bits(Hyperstatique([1.0] * 3, [1.0] * 3, [10.0, 0.0, 10.0], 5.0).phy) == bits([0.0, 0.5])
    assert bits(Hyperstatique([1.0] * 2, [1.0] * 2, [0.0, 10.0], 5.0).phy) == bits([0.5])
    assert Isostatique(1.0, 1.0, 0.0, 1.0).node_positions == [0.0]
    assert Loading(**span_family).point_load["maximum_value"] == 0.0


# --- objects whose constructor never ran -----------------------------------------

# Walks every member of one class on an object made by Cls.__new__(Cls): each
# property read and write, and each method called with as many placeholder
# arguments as it takes (self is checked first, so their types do not matter).
# Runs in a child interpreter, since a member that is not refused may crash it.
WALK = r"""
import json, sys
import _Sondravex
cls = getattr(_Sondravex, sys.argv[1])
obj = cls.__new__(cls)
expected = cls.__name__ + ": objet non construit"
wrong = []

def refused(act):
    try:
        act()
    except TypeError as e:
        return str(e).startswith(expected)
    return False

for name, attr in vars(cls).items():
    if isinstance(attr, property):
        if not refused(lambda: getattr(obj, name)):
            wrong.append(name)
        if attr.fset is not None and not refused(lambda: setattr(obj, name, None)):
            wrong.append(name + " (write)")
    elif callable(attr) and name not in ("__init__", "_pybind11_conduit_v1_"):
        if not any(refused(lambda n=n: getattr(obj, name)(*[None] * n)) for n in range(7)):
            wrong.append(name)
print(json.dumps(wrong))
"""

CLASSES = sorted(name for name, obj in vars(sv).items() if isinstance(obj, type))


@pytest.mark.parametrize("name", CLASSES)
def test_every_member_refuses_an_object_whose_constructor_never_ran(name):
    out = run_child(WALK, name, timeout=60)
    assert out.returncode == 0, out.stderr
    assert json.loads(out.stdout) == [], f"{name}: members not refused"


def test_late_construction_makes_the_object_usable():
    span = Isostatique.__new__(Isostatique)
    span.__init__(1.0, 1.0, 10.0, 5.0)
    assert span.node_positions == [0.0, 5.0, 10.0]


# --- memory ------------------------------------------------------------------------


def test_memory_refusal_is_immediate_and_allocates_nothing_large():
    """Three 10 m spans at 0.1 mm would need terabytes; a 100,001-node span's matrix 400 GB with its lists."""
    peak_before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss  # KiB
    start = time.perf_counter()
    with pytest.raises(MemoryError) as beam:
        Hyperstatique([210e9] * 3, [1e-6] * 3, [10.0] * 3, 1e-4)
    # The results object weighs its families too, before its beam is built.
    with pytest.raises(MemoryError) as results:
        Output([210e9] * 3, [1e-6] * 3, [10.0] * 3, 1e-4)
    fine = Isostatique(210e9, 1e-6, 10.0, 1e-4)
    with pytest.raises(MemoryError) as matrix:
        fine.bending_moment()
    elapsed = time.perf_counter() - start
    grown = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - peak_before

    assert str(beam.value).startswith("Hyperstatique::Hyperstatique: mémoire insuffisante : il faudrait ")
    assert " Go [" in str(beam.value) and any(bound in str(beam.value) for bound in BOUNDS)
    assert str(results.value).startswith("Output::Output: mémoire insuffisante : il faudrait ")
    assert str(matrix.value).startswith("Isostatique::BendingMoment: mémoire insuffisante : il faudrait 400.0 Go")
    assert elapsed < 0.2
    assert grown < 64 * 1024, f"peak memory grew by {grown} KiB"
    assert len(fine.eq_bending_moment(5.0)) == len(fine.node_positions)  # one section stays affordable


# How a refusal names the bound it met: whichever of the three is the tightest.
BOUNDS = ["de mémoire physique de la machine", "encore libres sous la limite d'espace d'adressage du processus",
          "de la limite mémoire du groupe de contrôle (cgroup) du processus"]

# Builds the object, then leaves it `sys.argv[2]` bytes of address space (RLIMIT_AS)
# and prints what reading the result raised.
UNDER_ADDRESS_LIMIT = """
import sys
import _Sondravex as sv
make, read = {
    "span row": (lambda: sv.Isostatique(210e9, 1e-6, 10.0, 1e-6), lambda s: s.eq_bending_moment(5.0)),
    "beam family": (lambda: sv.Output([210e9] * 3, [1e-6] * 3, [10.0] * 3, 0.02), lambda o: o.BM),
    "span grid": (lambda: sv.Isostatique(210e9, 1e-6, 10.0, 1e-6), lambda s: s.node_positions),
}[sys.argv[1]]
obj = make()
if hasattr(obj, "compute"):
    obj.compute()
lower(resource.RLIMIT_AS, mapped() + int(sys.argv[2]))
try:
    read(obj)
    print("no error")
except BaseException as e:
    print(type(e).__name__ + ": " + str(e))
"""

MiB = 1 << 20


@pytest.mark.skipif(UNDER_ASAN, reason="the address sanitizer cannot start under an address-space limit")
@pytest.mark.parametrize("case, room, raised", [
    # 10^7 + 1 nodes: the row and its lists need 400 MB; refused before it is computed.
    ("span row", 256 * MiB,
     "MemoryError: Isostatique::EqBendingMoment: mémoire insuffisante : il faudrait 0.4 Go [400000120 octets]"),
    # 1,506 grid points (each span 502 nodes, by repeated addition of 0.02): the lists need 91 MB.
    ("beam family", 48 * MiB, "MemoryError: Output::BM: mémoire insuffisante : il faudrait 0.1 Go [90781680 octets]"),
    # Not weighed up front: the list of 80 MB fits, its 10^7 floats do not.
    ("span grid", 128 * MiB, "MemoryError: "),
], ids=["span_row_refused_up_front", "family_property_refused_up_front", "grid_read_runs_out_midway"])
def test_out_of_memory_under_an_address_space_limit_is_a_memory_error(case, room, raised):
    """The limit of prlimit --as: the refusal weighs what is left below it, and a list that cannot be made
    is a MemoryError, never the TypeError of a failed conversion."""
    start = time.perf_counter()
    out = run_child(UNDER_ADDRESS_LIMIT, case, room)
    elapsed = time.perf_counter() - start
    assert out.returncode == 0, out.stderr
    assert out.stdout.startswith(raised), out.stdout
    if "mémoire insuffisante" in raised:
        assert "plus que les " in out.stdout and BOUNDS[1] in out.stdout and "RLIMIT_AS de " in out.stdout
    assert elapsed < 30


# --- packaging -----------------------------------------------------------------------


def test_wheel_tag_is_the_interpreters_own():
    """The module uses the full C API of 3.12: the wheel must say cp312-cp312, not abi3."""
    root = pathlib.Path(__file__).resolve().parents[2]
    settings = tomllib.loads((root / "pyproject.toml").read_text())["tool"]["scikit-build"]
    assert "py-api" not in settings.get("wheel", {}), settings
    assert ".cpython-312-" in pathlib.Path(sv.__file__).name
