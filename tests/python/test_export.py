"""Output's export tree from Python: the 38 files, the success line, and every failure reported.

The beam is two spans of 10 m at steps 5: three nodes a span, the middle support listed
twice on the grid (abscissae 0, 5, 10, 10, 15, 20).
"""

import json
import os

import pytest

from _Sondravex import Load, Output
from conftest import console

SUCCESS = "Output generated successfully in: "
CURVES = ["bending_moment", "shear_force", "deflection", "rotation"]
INFLUENCE = [
    "bending_moment", "shear_force", "deflection", "rotation",
    "support_moment", "abscissa", "shear_abscissa", "node_lengths",
]
ENVELOPE_FOLDERS = [
    f"04_Load_Envelopes/{wave}/{kind}"
    for wave in ("Global", "Critical_Section")
    for kind in ("Point_Load", "Distributed_Load", "Combined_Load")
]
LEAVES = (
    ["01_Input", "02_Influence_Lines", "03_Critical_Values"]
    + ENVELOPE_FOLDERS
    + [f.replace("04_Load_Envelopes", "05_Load_Positioning") for f in ENVELOPE_FOLDERS]
)
INFLUENCE_FILES = ["01_Input/structural_model.json"] + [f"02_Influence_Lines/{n}.json" for n in INFLUENCE]
CRITICAL_FILES = [f"03_Critical_Values/{n}.json" for n in CURVES + ["support_moment"]]
ENVELOPE_FILES = [f"{folder}/{c}.json" for folder in ENVELOPE_FOLDERS for c in CURVES]
ALL_FILES = sorted(INFLUENCE_FILES + CRITICAL_FILES + ENVELOPE_FILES)
NO_LOADS = r"^Output::computeLoadEnvelopes: aucune charge fournie"


def printed(capfd):
    return console(capfd).out


def written(root):
    return sorted(p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file())


def read(root, name):
    return json.loads((root / name).read_text(encoding="utf-8"))


def beam(root=None, point=(("Essieu", [50.0], [0.0]),), loads=True):
    """The two-span beam below root (None: the constructor's default root), with one axle and one UDL."""
    args = ([210e9] * 2, [1e-6] * 2, [10.0, 10.0], 5.0) + (() if root is None else (root,))
    out = Output(*args)
    if loads:
        out.set_loads([Load(i, l, n) for n, i, l in point], [Load([12.0], [0.0, 4.0], "UDL")])
    return out


def as_file(delivery):
    """The file form of an envelope record: the same numbers under the file's key names."""
    return {"load": delivery["load"], "maximum": delivery["maximum_value"], "position": delivery["position"],
            "section": delivery["section"], "span": delivery["span"]}


def test_export_all_writes_the_38_files_then_one_line(tmp_path, capfd):
    root = tmp_path / "out"
    out = beam(root)
    assert out.export_all() is None
    assert printed(capfd) == f'{SUCCESS}"{root}"\n'
    assert written(root) == ALL_FILES
    assert out.is_computed and out.is_load_envelopes_computed

    text = (root / "01_Input/structural_model.json").read_text(encoding="utf-8")
    assert not text.endswith("\n")
    assert list(json.loads(text)) == ["inertia", "n_spans", "n_total_nodes", "node_lengths", "spans", "step",
                                      "young_modulus"]
    assert json.loads(text) == {"inertia": [1e-6, 1e-6], "n_spans": 2, "n_total_nodes": 6,
                                "node_lengths": [0.0, 10.0, 20.0], "spans": [10.0, 10.0], "step": 5.0,
                                "young_modulus": [210e9, 210e9]}
    assert read(root, "02_Influence_Lines/abscissa.json") == out.X == [0.0, 5.0, 10.0, 10.0, 15.0, 20.0]
    assert read(root, "02_Influence_Lines/bending_moment.json") == out.BM
    assert read(root, "02_Influence_Lines/shear_abscissa.json") == out.shear_force_all_abscissa
    assert [len(row) for row in read(root, "02_Influence_Lines/shear_force.json")[0]] == [7, 7, 7]
    assert len(read(root, "02_Influence_Lines/support_moment.json")) == 3

    m = out.shear_force_max_positions
    assert read(root, "03_Critical_Values/shear_force.json") == {"alpha": m["k"], "section": m["j"],
                                                                 "span": m["i"], "value": m["val"]}
    s = out.support_moment_max_positions
    assert read(root, "03_Critical_Values/support_moment.json") == {"alpha": s["j"], "span": s["i"],
                                                                    "value": s["val"]}
    env = out.bending_moment_general_envelope
    for folder, key in [("Point_Load", "point_load"), ("Distributed_Load", "rectangular_load"),
                        ("Combined_Load", "combined_load")]:
        assert read(root, f"04_Load_Envelopes/Global/{folder}/bending_moment.json") == as_file(env[key])
    crit = out.deflection_critical_envelope["point_load"]
    assert read(root, "04_Load_Envelopes/Critical_Section/Point_Load/deflection.json") == as_file(crit)
    assert crit["load"]["Essieu"]["alpha"] == float(int(crit["load"]["Essieu"]["alpha"]))


def test_a_second_export_all_rewrites_every_file(tmp_path, capfd):
    out = beam(tmp_path)
    out.export_all()
    first = {name: (tmp_path / name).read_bytes() for name in ALL_FILES}
    for name in ALL_FILES:
        (tmp_path / name).write_text("stale " * 100000)
    out.export_all()
    assert {name: (tmp_path / name).read_bytes() for name in ALL_FILES} == first
    assert printed(capfd) == f'{SUCCESS}"{tmp_path}"\n' * 2


def test_export_critical_values_alone_computes_and_creates_the_whole_tree(tmp_path, capfd):
    out = beam(tmp_path, loads=False)
    assert out.export_critical_values() is None
    assert out.is_computed and not out.is_load_envelopes_computed
    assert all((tmp_path / leaf).is_dir() for leaf in LEAVES)
    assert written(tmp_path) == sorted(CRITICAL_FILES)
    assert printed(capfd) == ""


@pytest.mark.parametrize("method, files", [
    ("export_influence_lines", INFLUENCE_FILES),
    ("export_load_envelopes", ENVELOPE_FILES),
], ids=["influence_lines", "load_envelopes"])
def test_each_export_writes_its_own_files(tmp_path, capfd, method, files):
    assert getattr(beam(tmp_path), method)() is None
    assert written(tmp_path) == sorted(files)
    assert printed(capfd) == ""


def test_export_all_without_loads_writes_the_influence_lines_then_raises(tmp_path, capfd):
    out = beam(tmp_path, loads=False)
    with pytest.raises(RuntimeError, match=NO_LOADS):
        out.export_all()
    assert written(tmp_path) == sorted(INFLUENCE_FILES)
    assert all((tmp_path / leaf).is_dir() for leaf in LEAVES)
    assert printed(capfd) == ""


@pytest.mark.parametrize("root, shown", [
    ("", '""'),
    (None, '"."'),
    ('quo"te\\back', '"quo\\"te\\\\back"'),
], ids=["empty", "default", "quotes_and_backslashes"])
def test_the_success_line_shows_the_root_quoted(tmp_path, monkeypatch, capfd, root, shown):
    monkeypatch.chdir(tmp_path)
    beam(root).export_all()
    assert printed(capfd) == f"{SUCCESS}{shown}\n"
    assert written(tmp_path / (root or "")) == ALL_FILES


def folder_in_place(path):
    path.mkdir(parents=True)


def read_only(path):
    path.parent.mkdir(parents=True)
    path.write_text("old")
    path.chmod(0o444)


@pytest.mark.parametrize("name, spoil, message", [
    ("02_Influence_Lines/shear_force.json", folder_in_place, "impossible d'ouvrir en écriture"),
    pytest.param("04_Load_Envelopes/Global/Combined_Load/deflection.json", read_only,
                 "impossible d'ouvrir en écriture",
                 marks=pytest.mark.skipif(os.geteuid() == 0, reason="permissions stop nothing for root")),
], ids=["folder_in_place_of_a_file", "read_only_file"])
def test_a_file_that_cannot_be_written_raises_and_the_others_are_written(tmp_path, capfd, name, spoil, message):
    spoil(tmp_path / name)
    with pytest.raises(RuntimeError, match=f'^writeJson: {message}') as raised:
        beam(tmp_path).export_all()
    assert str(tmp_path / name) in str(raised.value)
    if spoil is read_only:
        assert (tmp_path / name).read_text() == "old"
        assert written(tmp_path) == ALL_FILES
    else:
        assert written(tmp_path) == [f for f in ALL_FILES if f != name]
    assert printed(capfd) == ""


def test_a_link_in_place_of_a_file_is_replaced_and_what_it_points_to_is_not_written(tmp_path, capfd):
    outside = tmp_path / "outside.json"
    outside.write_text("not part of the tree")
    name = "03_Critical_Values/rotation.json"
    (tmp_path / "out" / name).parent.mkdir(parents=True)
    (tmp_path / "out" / name).symlink_to(outside)
    out = beam(tmp_path / "out")
    out.export_all()
    assert not (tmp_path / "out" / name).is_symlink()
    assert read(tmp_path / "out", name)["value"] == out.rotation_max_positions["val"]
    assert outside.read_text() == "not part of the tree"
    assert written(tmp_path / "out") == ALL_FILES
    console(capfd)


def test_a_load_name_that_is_not_utf8_raises_and_leaves_earlier_files(tmp_path, capfd):
    stale = "04_Load_Envelopes/Global/Point_Load/bending_moment.json"
    (tmp_path / stale).parent.mkdir(parents=True)
    (tmp_path / stale).write_text("earlier export")
    out = beam(tmp_path, point=((b"Essieu \xff", [50.0], [0.0]),))
    with pytest.raises(RuntimeError, match=r"type_error\.316"):
        out.export_all()
    # Each envelope task writes its distributed file first and stops at the point file.
    dist = [f for f in ENVELOPE_FILES if "Distributed_Load" in f]
    assert written(tmp_path) == sorted(INFLUENCE_FILES + CRITICAL_FILES + dist + [stale])
    assert (tmp_path / stale).read_text() == "earlier export"
    assert printed(capfd) == ""


def test_new_loads_without_a_forced_recomputation_export_the_envelopes_held(tmp_path):
    out = beam(tmp_path)
    out.compute_load_envelopes()
    held = out.bending_moment_general_envelope["point_load"]
    out.set_loads([Load([99.0], [0.0], "Autre")], [])
    out.export_load_envelopes()
    assert read(tmp_path, "04_Load_Envelopes/Global/Point_Load/bending_moment.json") == as_file(held)
    assert "Essieu" in held["load"]
