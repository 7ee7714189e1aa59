"""Writes cut short never damage an earlier export: every file is replaced whole or not at all.

Each file is written to a temporary file beside it, then renamed onto it. A process killed
midway may leave its temporary file (".<name>.<pid>-<random>.tmp"), never a damaged file;
a write that fails is reported, removes its temporary file and keeps the earlier file.
"""

import re
import signal
import subprocess
import sys
import time

import pytest

from conftest import child_env, console, run_child
from test_export import ALL_FILES, SUCCESS, written

TEMPORARY = re.compile(r"\.[^/]+\.\d+-[0-9a-f]{16}\.tmp")
POSITIONING_FILES = sorted(
    f"05_Load_Positioning/{mode}/{kind}/{curve}.txt"
    for mode in ("Global", "Critical_Section")
    for kind in ("Point_Load", "Distributed_Load", "Combined_Load")
    for curve in ("bending_moment", "shear_force", "deflection", "rotation")
)
LINES = ["# pont à trois travées", "E /Point/ 0 :: Essieu", "U /Distributed/ 0 4 :: UDL"]

# The beam of a test, the same in the test and in its children: three spans
# L = 20, 25, 20 m with one axle and one distributed load. At steps 0.1 (653
# grid points) its export is 71 MB, long enough to be killed in the middle.
BEAM = """
from _Sondravex import Load, Output, UpdatePositions

def beam(root, steps):
    out = Output([210e9] * 3, [1e-6] * 3, [20.0, 25.0, 20.0], steps, root)
    out.set_loads([Load([50.0], [0.0], "Essieu")], [Load([12.0], [0.0, 4.0], "UDL")])
    return out
"""
exec(BEAM)


def snapshot(root):
    return {name: (root / name).read_bytes() for name in written(root)}


def exported(root, steps):
    """A complete export and positioning run below root, which leaves exactly its own files."""
    beam(root, steps).export_all()
    UpdatePositions(root, LINES).run()
    assert written(root) == sorted(ALL_FILES + POSITIONING_FILES)
    return snapshot(root)


def test_a_successful_run_leaves_exactly_its_files_also_over_an_earlier_one(tmp_path, capfd):
    first = exported(tmp_path, 1.0)
    assert exported(tmp_path, 1.0) == first
    console(capfd)


KILLED_EXPORT = BEAM + """
import sys
out = beam(sys.argv[1], 0.1)
out.compute_load_envelopes()
print("exporting", flush=True)
out.export_all()
"""


def test_an_export_killed_midway_leaves_every_earlier_file_byte_identical(tmp_path, capfd):
    earlier = exported(tmp_path, 0.1)
    console(capfd)
    killed = 0
    for delay in (0.0, 0.005, 0.02, 0.05, 0.1):
        child = subprocess.Popen([sys.executable, "-c", KILLED_EXPORT, str(tmp_path)], stdout=subprocess.PIPE,
                                 text=True, env=child_env())
        assert child.stdout.readline() == "exporting\n"
        time.sleep(delay)
        child.send_signal(signal.SIGKILL)
        killed += child.wait() == -signal.SIGKILL
        child.stdout.close()
        now = snapshot(tmp_path)
        left = [name for name in now if name not in earlier]
        assert all(TEMPORARY.fullmatch(name.rsplit("/", 1)[-1]) for name in left), left
        damaged = [name for name in earlier if now[name] != earlier[name]]
        assert damaged == [], f"after {delay} s: {damaged}"
    assert killed > 0, "every export finished before its kill: nothing was tested"


# Below `sys.argv[1]`, the writes of a run past `sys.argv[2]` bytes fail
# (RLIMIT_FSIZE); prints what the run raised, or reported on standard error.
CUT_SHORT = BEAM + """
import sys
root, limit, writer = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lower(resource.RLIMIT_FSIZE, limit)
if writer == "export":
    try:
        beam(root, 1.0).export_all()
    except RuntimeError as e:
        print(e)
else:
    UpdatePositions(root, ["# " + "x" * 8000, "E /Point/ 0 :: Essieu"]).run()
"""


@pytest.mark.parametrize("writer, limit, reported", [
    # The small files are rewritten with their own bytes; the first large one fails.
    ("export", 4096, r'^writeJson: échec de l\'écriture du fichier ".*/02_Influence_Lines/bending_moment\.json" '
                     r"\(File too large\)\n$"),
    # Every text is longer than the limit: each is reported and kept.
    ("positioning", 4096, r"^(  \[ERR\] write [A-Za-z_/]+ : UpdatePositions::writeTxt: écriture incomplète de "
                          r"'.*\.txt' \(disque plein ou erreur d'entrée-sortie \?\)\.\n){24}$"),
], ids=["json_export", "load_positioning"])
def test_a_write_cut_short_by_the_size_limit_keeps_the_earlier_file(tmp_path, capfd, writer, limit, reported):
    earlier = exported(tmp_path, 1.0)
    console(capfd)
    out = run_child(CUT_SHORT, tmp_path, limit, writer)
    assert out.returncode == 0, out.stderr
    assert re.match(reported, out.stdout if writer == "export" else out.stderr), (out.stdout, out.stderr)
    assert SUCCESS not in out.stdout
    assert snapshot(tmp_path) == earlier  # every file as it was, and no temporary file left
