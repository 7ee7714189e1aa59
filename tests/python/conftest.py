"""Helpers and fixtures shared by the Python tests."""

import ctypes
import math
import os
import pathlib
import subprocess
import sys

import pytest

import _Sondravex
from _Sondravex import Hyperstatique, Isostatique


_LIBC = ctypes.CDLL(None)


def console(capfd):
    """What the native side printed: its progress and success lines are not flushed by the module."""
    _LIBC.fflush(None)
    return capfd.readouterr()


# The address sanitizer maps terabytes of shadow memory up front: no address-space
# limit leaves it room to start.
UNDER_ASAN = "libasan" in os.environ.get("LD_PRELOAD", "")

# Lowers a limit for the rest of a child, below its hard limit. The interpreter
# ignores SIGXFSZ, so a write past RLIMIT_FSIZE fails there with EFBIG, also for
# root, whom permissions never stop.
CHILD_LIMITS = """
import resource

def lower(kind, soft):
    resource.setrlimit(kind, (soft, resource.getrlimit(kind)[1]))

def mapped():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[0]) * resource.getpagesize()
"""


def child_env():
    """The environment of a child interpreter that imports the module these tests import."""
    return {**os.environ, "PYTHONPATH": os.pathsep.join([str(pathlib.Path(_Sondravex.__file__).parent), *sys.path])}


def run_child(code, *args, timeout=120):
    """Runs `code` (after CHILD_LIMITS) in a fresh interpreter; its output as text."""
    return subprocess.run([sys.executable, "-c", CHILD_LIMITS + code, *map(str, args)], capture_output=True,
                          text=True, env=child_env(), timeout=timeout)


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
