"""The extension module itself: its entry, docstring, cache and registered classes."""

import importlib
import subprocess
import sys

import pytest

import _Sondravex as sv

MODULE_DOC = (
    "Korvimane.Sondravex._Sondravex — extension compilée (pybind11) du sous-module Sondravex "
    "de Korvimane, librairie de calcul de poutres continues / isostatiques.\n"
    "\n"
    "Détail d'implémentation privé : n'importez pas ce module directement, utilisez "
    "`import Korvimane.Sondravex` (voir python/Korvimane/Sondravex/__init__ pour l'API publique, "
    "sur le modèle de numpy).\n"
    "\n"
    "Types non exposés (détails d'implémentation interne, sans intérêt côté Python) : les "
    "fonctions libres de parsing texte (LoadParser, parseVector, ...) — utilisez des dict/list "
    "Python à la place."
)


def test_module_docstring_is_exact():
    assert sv.__doc__ == MODULE_DOC


def test_module_exposes_classes_only():
    public = {name: getattr(sv, name) for name in dir(sv) if not name.startswith("__")}
    assert public, "no class registered"
    assert all(isinstance(obj, type) for obj in public.values()), public


def test_reimport_returns_the_cached_module():
    before = sys.modules.pop("_Sondravex")
    try:
        again = importlib.import_module("_Sondravex")
        assert again is before
        assert again.Isostatique is before.Isostatique
    finally:
        sys.modules["_Sondravex"] = before


def test_subinterpreters_are_refused():
    """The module declares it does not support several interpreters in one process."""
    code = (
        "import _xxsubinterpreters as si\n"
        "i = si.create()\n"
        "try:\n"
        "    si.run_string(i, 'import _Sondravex')\n"
        "except Exception as e:\n"
        "    print('refused', type(e).__name__)\n"
        "else:\n"
        "    print('imported')\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.startswith("refused"), out.stdout + out.stderr


def test_instances_have_no_attribute_dict():
    span = sv.Isostatique(1.0, 1.0, 10.0, 5.0)
    with pytest.raises(AttributeError):
        span.not_a_property = 1
