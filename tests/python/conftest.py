"""Helpers and fixtures shared by the Python tests."""

import ctypes
import math

import pytest

from _Sondravex import Hyperstatique, Isostatique


_LIBC = ctypes.CDLL(None)


def console(capfd):
    """What the native side printed: its progress and success lines are not flushed by the module."""
    _LIBC.fflush(None)
    return capfd.readouterr()


def bits(values):
    """Values with their signs, so that -0.0 and 0.0 compare unequal."""
    return [(v, math.copysign(1.0, v)) for v in values]


@pytest.fixture
def unit_span():
    """E = I = 1, L = 10, steps = 5: nodes 0, 5, 10."""
    return Isostatique(1.0, 1.0, 10.0, 5.0)


@pytest.fixture
def two_spans():
    """Two spans of 10 with E = I = 1 at steps 5: grid 0, 5, 10, 10, 15, 20."""
    return Hyperstatique([1.0, 1.0], [1.0, 1.0], [10.0, 10.0], 5.0)


@pytest.fixture
def span_family(unit_span):
    """The Loading arguments of the bending-moment family of unit_span, without loads."""
    return {
        "curves": [unit_span.bending_moment()],
        "position": unit_span.node_positions,
        "span_node_positions": [unit_span.node_positions],
        "spans": [unit_span.L],
        "point_loads": [],
        "distrib_loads": [],
    }
