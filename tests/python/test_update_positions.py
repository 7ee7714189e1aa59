"""UpdatePositions from Python: load lines moved by the exported envelope positions.

The envelope tree is written here in the exported layout (one object per file with
"load", "maximum", "position", "section", "span"), each file giving its own
positions, so that a file read in the wrong place shows in the moved numbers.
"""

import json
import pathlib

import pytest

from _Sondravex import Load, Output, UpdatePositions
from conftest import console

MODES = ["Critical_Section", "Global"]
TYPES = ["Combined_Load", "Distributed_Load", "Point_Load"]
KEYS = ["bending_moment", "deflection", "rotation", "shear_force"]
LABELS = {"bending_moment": "Bending Moment", "rotation": "Rotation", "shear_force": "Shear Force",
          "deflection": "Deflection"}

LINES = [
    "# Chargement du pont /Point/ 1 :: Essieu",
    "E1 /Point/ 0 :: Essieu",
    "C1 /Point/ 2.25 4.5 1.5 :: Convoi BC\n",
    "U1 /Distributed/ 0 4 :: UDL\r\n",
]

def positions(mode, load_type, key):
    """Essieu, Convoi BC and UDL positions of one file: mode, type and curve each shift them."""
    p = 100 * MODES.index(mode) + 10 * (TYPES.index(load_type) + 1) + KEYS.index(key) + 1
    return {"Essieu": p, "Convoi BC": p + 0.5, "UDL": p + 0.25}


def write_envelopes(root):
    for mode in MODES:
        for load_type in TYPES:
            folder = root / "04_Load_Envelopes" / mode / load_type
            folder.mkdir(parents=True, exist_ok=True)
            for key in KEYS:
                loads = {name: {"Position": p, "alpha": 3.0, "value": -1.5}
                         for name, p in positions(mode, load_type, key).items()}
                envelope = {"load": loads, "maximum": -1.5, "position": 0.0, "section": 1, "span": 0}
                (folder / f"{key}.json").write_text(json.dumps(envelope, indent=4))


def expected(mode, load_type, key):
    p = positions(mode, load_type, key)
    point = [f"E1 /Point/ {0 + p['Essieu']:.15g} :: Essieu\n",
             f"C1 /Point/ {2.25 + p['Convoi BC']:.15g} 4.5 1.5 :: Convoi BC\n"]
    distributed = [f"U1 /Distributed/ {0 + p['UDL']:.15g} 4 :: UDL\r\n"]
    head = ["# Chargement du pont /Point/ 1 :: Essieu\n"]
    return head + {"Point_Load": point, "Distributed_Load": distributed, "Combined_Load": point + distributed}[load_type]


@pytest.fixture(scope="module")
def exported(tmp_path_factory):
    root = tmp_path_factory.mktemp("exported")
    write_envelopes(root)
    return root


def test_new_object_has_computed_nothing(tmp_path):
    up = UpdatePositions(tmp_path / "root", LINES)
    assert up.is_computed is False
    assert up.results == {}
    assert not (tmp_path / "root").exists()


def test_compute_moves_every_line_by_its_own_file(exported, capfd):
    up = UpdatePositions(exported, LINES)
    up.compute()
    out = console(capfd)
    assert out.err == ""
    assert out.out.startswith("\n[Global] Calcul de 4 courbes...\n  [OK] Point_Load        - Bending Moment\n")
    assert out.out.endswith("  [OK] Combined_Load     - Deflection\n[Critical_Section] Done.\n")
    assert up.is_computed is True
    results = up.results
    assert list(results) == MODES
    for mode in MODES:
        assert list(results[mode]) == TYPES
        for load_type in TYPES:
            assert list(results[mode][load_type]) == KEYS
            for key in KEYS:
                assert results[mode][load_type][key] == expected(mode, load_type, key), (mode, load_type, key)


def test_without_exported_files_every_pass_fails_and_the_call_returns(tmp_path, capfd):
    up = UpdatePositions(str(tmp_path), LINES)
    up.compute()
    err = console(capfd).err.splitlines()
    assert len(err) == 24
    assert err[0] == (
        "  [ERR] Point_Load        - Bending Moment : UpdatePositions::openJson: impossible d'ouvrir '"
        f"{tmp_path / '04_Load_Envelopes' / 'Global' / 'Point_Load' / 'bending_moment.json'}'. Vérifiez que "
        "export_load_envelopes()/export_all() a bien été appelé au préalable pour ce 'root' (le fichier doit "
        "exister sous 04_Load_Envelopes/)."
    )
    assert up.is_computed is True
    assert up.results == {}


def test_compute_twice_does_nothing_unless_forced(tmp_path, capfd):
    up = UpdatePositions(tmp_path, LINES)
    up.compute()
    console(capfd)
    write_envelopes(tmp_path)
    up.compute()
    assert console(capfd).out == ""
    assert up.results == {}
    up.compute(force=True)
    assert console(capfd).err == ""
    assert up.results["Global"]["Point_Load"]["rotation"] == expected("Global", "Point_Load", "rotation")


def test_run_computes_then_writes_the_texts(tmp_path, capfd):
    write_envelopes(tmp_path)
    up = UpdatePositions(pathlib.Path(tmp_path), LINES)
    up.run()
    assert up.is_computed is True
    for mode in MODES:
        for load_type in TYPES:
            for key in KEYS:
                file = tmp_path / "05_Load_Positioning" / mode / load_type / f"{key}.txt"
                assert file.read_bytes() == "".join(expected(mode, load_type, key)).encode()
    assert "[Critical_Section] Done." in console(capfd).out
    up.write_all()
    assert console(capfd).out == ""  # writes again, computes nothing


def test_empty_list_of_lines_gives_24_empty_files(tmp_path):
    write_envelopes(tmp_path)
    up = UpdatePositions(tmp_path, [])
    up.write_all()
    texts = [up.results[m][t][k] for m in MODES for t in TYPES for k in KEYS]
    assert texts == [[]] * 24
    written = sorted((tmp_path / "05_Load_Positioning").rglob("*.txt"))
    assert len(written) == 24
    assert all(f.read_bytes() == b"" for f in written)


def test_results_are_fresh_on_every_read(exported):
    up = UpdatePositions(exported, LINES)
    up.compute()
    first, second = up.results, up.results
    assert first == second and first is not second
    first["Global"]["Point_Load"]["rotation"].append("extra\n")
    del first["Critical_Section"]
    assert second["Global"]["Point_Load"]["rotation"] == expected("Global", "Point_Load", "rotation")
    assert list(up.results) == MODES


@pytest.mark.parametrize(
    "line",
    [
        pytest.param("E1 /Point/ 0 :: Essieu", id="str"),
        pytest.param(b"E1 /Point/ 0 :: Essieu", id="bytes"),
        pytest.param(bytearray(b"E1 /Point/ 0 :: Essieu"), id="bytearray"),
    ],
)
def test_lines_as_str_bytes_or_bytearray(exported, line):
    up = UpdatePositions(root=exported, input_lines=[line])
    up.compute()
    p = positions("Global", "Point_Load", "bending_moment")["Essieu"]
    assert up.results["Global"]["Point_Load"]["bending_moment"] == [f"E1 /Point/ {p:.15g} :: Essieu\n"]


def test_non_ascii_text_passes_through_and_invalid_utf8_fails_on_read(exported):
    up = UpdatePositions(exported, ["# Pont à poutres — travée 1\n"])
    up.compute()
    assert up.results["Global"]["Combined_Load"]["deflection"] == ["# Pont à poutres — travée 1\n"]
    raw = UpdatePositions(exported, [b"# \xff\n"])
    raw.compute()
    with pytest.raises(UnicodeDecodeError):
        raw.results


def test_folder_that_cannot_be_made_raises_runtime_error(tmp_path):
    write_envelopes(tmp_path)
    (tmp_path / "05_Load_Positioning").write_text("a file where a folder belongs")
    up = UpdatePositions(tmp_path, LINES)
    with pytest.raises(RuntimeError, match="create_directories"):
        up.run()
    assert up.is_computed is True


@pytest.mark.parametrize(
    "call",
    [
        pytest.param(lambda root: UpdatePositions(root, [1]), id="line-int"),
        pytest.param(lambda root: UpdatePositions(root, "E1 /Point/ 0 :: Essieu"), id="lines-str"),
        pytest.param(lambda root: UpdatePositions(3, []), id="root-int"),
        pytest.param(lambda root: UpdatePositions(root), id="lines-missing"),
        pytest.param(lambda root: UpdatePositions(root, [], spam=1), id="unknown-keyword"),
        pytest.param(lambda root: UpdatePositions(root, []).compute(force=[]), id="force-list"),
        pytest.param(lambda root: UpdatePositions(root, []).compute(True, True), id="compute-too-many"),
        pytest.param(lambda root: UpdatePositions(root, []).run(False), id="run-argument"),
    ],
)
def test_wrong_arguments_raise_type_error(tmp_path, call):
    with pytest.raises(TypeError):
        call(tmp_path)


@pytest.mark.parametrize("name", ["is_computed", "results"])
def test_properties_are_read_only(tmp_path, name):
    with pytest.raises(AttributeError):
        setattr(UpdatePositions(tmp_path, []), name, {})


def test_docstrings():
    assert UpdatePositions.__doc__ == (
        "Reconstruit les positions physiques des charges à partir des enveloppes déjà exportées en JSON "
        "(04_Load_Envelopes/)."
    )
    assert UpdatePositions.write_all.__doc__.endswith("Écrit 05_Load_Positioning/ sur disque (appel explicite).\n")
    assert UpdatePositions.run.__doc__.endswith("Raccourci historique : compute() + write_all().\n")
    assert "force: bool = False" in UpdatePositions.compute.__doc__


def test_a_real_export_moves_each_load_to_its_exported_position(tmp_path, capfd):
    """End to end: Output.export_all writes the envelopes that UpdatePositions reads back.

    Each moved first number is the old one plus the "Position" that the exported file holds
    for that load, and the combined pass moves both kinds of line from its one file.
    """
    out = Output([210e9] * 2, [1e-6] * 2, [10.0, 10.0], 1.0, tmp_path)
    out.set_loads([Load([50.0], [0.0], "Essieu"), Load([80.0, 80.0], [0.0, 1.2], "Tandem")],
                  [Load([12.0], [0.0, 4.0], "UDL")])
    out.export_all()
    lines = ["AX /Point/ 0 :: Essieu", "TD /Point/ 1.5 1.2 :: Tandem", "UD /Distributed/ 0.25 4 :: UDL"]
    up = UpdatePositions(tmp_path, lines)
    up.run()
    assert console(capfd).err == ""
    envelopes = tmp_path / "04_Load_Envelopes"
    for mode in MODES:
        for load_type in TYPES:
            for key in KEYS:
                exported = json.loads((envelopes / mode / load_type / f"{key}.json").read_text())["load"]
                moved = {
                    "Point_Load": [("AX", 0.0, "Essieu", " :: Essieu"), ("TD", 1.5, "Tandem", " 1.2 :: Tandem")],
                    "Distributed_Load": [("UD", 0.25, "UDL", " 4 :: UDL")],
                }
                moved["Combined_Load"] = moved["Point_Load"] + moved["Distributed_Load"]
                marker = {"AX": "Point", "TD": "Point", "UD": "Distributed"}
                want = [f"{tag} /{marker[tag]}/ {first + exported[name]['Position']:.15g}{tail}\n"
                        for tag, first, name, tail in moved[load_type]]
                assert up.results[mode][load_type][key] == want, (mode, load_type, key)
                text = (tmp_path / "05_Load_Positioning" / mode / load_type / f"{key}.txt").read_text()
                assert text == "".join(want)
