"""Output, LoadEnvelope and ProjectPaths from Python: results, fresh values, refusals, texts.

Physics check: on a simply supported span of length L, one axle gives the
shear extremes 1 - x/L (just right of the section) and -x/L (just left) at a
section x, with the axle standing on the section itself.
"""

import pathlib

import pytest

import _Sondravex as sv
from _Sondravex import Hyperstatique, Load, LoadEnvelope, Loading, Output, ProjectPaths

NO_LOADS = (
    "Output::computeLoadEnvelopes: aucune charge fournie — appelez setLoads(point_loads, distrib_loads) avant "
    "(une des deux listes peut être vide, mais setLoads() doit être appelée). Exemple (Python) : "
    "out.set_loads(point_loads=[...], distrib_loads=[...]) puis out.compute_load_envelopes()."
)
PATH_KEYS = [
    "root", "input", "influence_lines", "critical_values", "load_envelopes", "load_positioning",
    "env_global", "env_global_point", "env_global_dist", "env_global_combined",
    "env_critical", "env_critical_point", "env_critical_dist", "env_critical_combined",
    "pos_global", "pos_global_point", "pos_global_dist", "pos_global_combined",
    "pos_critical", "pos_critical_point", "pos_critical_dist", "pos_critical_combined",
]
FAMILIES = ["BM", "SF", "Def", "Rot", "shear_force_all_abscissa"]
MAXIMA = ["bending_moment_max_positions", "deflection_max_positions", "rotation_max_positions",
          "shear_force_max_positions"]
ENVELOPES = [f"{f}_{kind}_envelope" for kind in ("general", "critical")
             for f in ("bending_moment", "shear_force", "deflection", "rotation")]
BEAM = ["number_of_spans", "steps", "L_spans", "E_spans", "I_spans", "support_moment", "span_node_positions"]
PROPERTIES = (["is_computed", "is_load_envelopes_computed"] + FAMILIES + ["X", "node_lengths"] + MAXIMA
              + ["support_moment_max_positions"] + ENVELOPES + ["paths"] + BEAM)
# Registration order of the members built here (the export methods sit between
# is_computed and set_loads).
MEMBERS = (["compute", "is_computed", "set_loads", "compute_load_envelopes", "is_load_envelopes_computed"]
           + FAMILIES[:4] + FAMILIES[4:] + ["X", "node_lengths"] + MAXIMA + ["support_moment_max_positions"]
           + ENVELOPES + ["paths"] + BEAM + ["__repr__"])
DEFAULT_DELIVERY = {"load": {}, "span": 0, "section": 0, "maximum_value": 0.0, "position": 0.0}
DEFAULT_ENVELOPE = {"point_load": DEFAULT_DELIVERY, "rectangular_load": DEFAULT_DELIVERY,
                    "combined_load": DEFAULT_DELIVERY}


def example_loads():
    """The loads of the set_loads docstring, as the engine reads them."""
    return (
        [Load([50.0], [0.0], "Essieu"),
         Load([6.0, 12.0, 12.0, 6.0, 12.0, 12.0], [2.25, 4.5, 1.5, 5.0, 4.5, 1.5], "Convoi BC")],
        [Load([12.0], [0.0, 4.0], "UDL"), Load([45.0, 10.0, 25.0], [0.0, 3.0, 5.0, 2.0], "UDL2")],
    )


def three_spans(steps=0.5, root="out"):
    return Output([210e9] * 3, [1e-6] * 3, [6.0, 8.0, 5.0], steps, root)


@pytest.fixture(scope="module")
def enveloped():
    out = three_spans()
    out.set_loads(*example_loads())
    out.compute_load_envelopes()
    return out


# --- ProjectPaths --------------------------------------------------------------

def test_project_paths_properties_and_dict_follow_field_order(tmp_path):
    p = ProjectPaths(tmp_path / "a")
    d = p.to_dict()
    assert list(d) == PATH_KEYS
    assert [name for name in ProjectPaths.__dict__ if name in PATH_KEYS] == PATH_KEYS
    assert all(isinstance(getattr(p, k), pathlib.Path) and getattr(p, k) == d[k] for k in PATH_KEYS)
    assert d["env_critical_combined"] == tmp_path / "a" / "04_Load_Envelopes" / "Critical_Section" / "Combined_Load"
    assert ProjectPaths(root=str(tmp_path / "a")).to_dict() == d
    assert Output([1.0], [1.0], [4.0], 1.0, tmp_path / "a").paths == d


def test_project_paths_create_all_on_demand(tmp_path):
    p = ProjectPaths(tmp_path / "new")
    assert not (tmp_path / "new").exists()
    p.create_all()
    p.create_all()
    made = sorted(q.relative_to(tmp_path / "new") for q in (tmp_path / "new").rglob("*"))
    assert made == sorted(v.relative_to(tmp_path / "new") for k, v in p.to_dict().items() if k != "root")


def test_project_paths_create_all_reports_the_folder_it_could_not_make(tmp_path):
    (tmp_path / "01_Input").write_text("a file where a folder belongs")
    with pytest.raises(RuntimeError, match="create_directories") as err:
        ProjectPaths(tmp_path).create_all()
    assert str(tmp_path / "01_Input") in str(err.value)
    assert sorted(tmp_path.iterdir()) == [tmp_path / "01_Input"]


def test_project_paths_texts():
    assert ProjectPaths.__doc__ == (
        "Registre centralisé des chemins d'export (voir arborescence dans Sondravex/io/ProjectPaths).")
    assert ProjectPaths.create_all.__doc__.endswith(
        "Crée sur disque tous les sous-dossiers d'export (appel explicite).\n")
    assert ProjectPaths.to_dict.__doc__.endswith(
        "Convertit en dict Python avec tous les chemins (root, input, influence_lines, …).\n")
    with pytest.raises(TypeError):
        ProjectPaths()


# --- Output: construction, beam and paths ---------------------------------------

def test_default_root_is_the_current_directory():
    out = Output([210e9], [1e-6], [10.0], 1.0)
    paths = out.paths
    assert paths["root"] == pathlib.Path(".")
    assert str(paths["input"]) == "01_Input"
    assert paths["env_global_point"] == pathlib.Path("04_Load_Envelopes", "Global", "Point_Load")
    assert "= PosixPath('.')" in Output.__init__.__doc__


def test_zero_length_span_is_erased_from_the_beam_not_from_the_callers_lists():
    E, I, L = [1.0, 2.0, 3.0], [4.0, 5.0, 6.0], [10.0, 0.0, 10.0]
    out = Output(E=E, I=I, L=L, steps=5.0, root="x")
    assert (out.L_spans, out.E_spans, out.I_spans, out.number_of_spans) == ([10.0, 10.0], [1.0, 3.0], [4.0, 6.0], 2)
    assert (E, I, L) == ([1.0, 2.0, 3.0], [4.0, 5.0, 6.0], [10.0, 0.0, 10.0])
    out.compute()
    assert out.node_lengths == [0.0, 10.0, 20.0]


def test_results_match_the_beam_computed_alone():
    out = three_spans()
    h = Hyperstatique([210e9] * 3, [1e-6] * 3, [6.0, 8.0, 5.0], 0.5)
    assert (out.steps, out.support_moment, out.span_node_positions) == (0.5, h.support_moment, h.span_node_positions)
    out.compute()
    assert out.BM == h.bending_moments() and out.SF == h.shear_force()
    assert out.Def == h.deflection() and out.Rot == h.rotation()
    assert out.shear_force_all_abscissa == h.shear_force(True)
    assert out.X == h.points_x_coordinates(h.span_node_positions)
    m = out.bending_moment_max_positions
    assert list(m) == ["i", "j", "k", "val"] and out.BM[m["i"]][m["j"]][m["k"]] == m["val"]
    s = out.support_moment_max_positions
    assert list(s) == ["i", "j", "val"] and out.support_moment[s["i"]][s["j"]] == s["val"]


def test_fresh_output_reads_empty_and_zero_and_repr_follows_compute():
    out = three_spans()
    assert repr(out) == "<Output number_of_spans=3 computed=False>"
    assert not out.is_computed and not out.is_load_envelopes_computed
    assert all(getattr(out, f) == [] for f in FAMILIES + ["X", "node_lengths"])
    assert all(getattr(out, m) == {"i": 0, "j": 0, "k": 0, "val": 0.0} for m in MAXIMA)
    assert out.support_moment_max_positions == {"i": 0, "j": 0, "val": 0.0}
    assert all(getattr(out, e) == DEFAULT_ENVELOPE for e in ENVELOPES)
    out.compute(force=False)
    assert repr(out) == "<Output number_of_spans=3 computed=True>"


def test_every_read_is_a_fresh_value():
    out = three_spans()
    out.compute()
    for name in FAMILIES + ["X", "paths", "support_moment"] + ENVELOPES[:1] + MAXIMA[:1]:
        first, second = getattr(out, name), getattr(out, name)
        assert first == second and first is not second, name
    bm = out.BM
    bm[0][0].append(1.0)
    bm.append([])
    fresh = out.BM
    assert len(fresh) == len(bm) - 1 and fresh[0][0] == bm[0][0][:-1] and len(fresh[0][0]) == len(out.X)


@pytest.mark.parametrize("name", PROPERTIES)
def test_properties_are_read_only(name):
    out = three_spans()
    with pytest.raises(AttributeError):
        setattr(out, name, getattr(out, name))


def test_project_paths_properties_are_read_only():
    with pytest.raises(AttributeError):
        ProjectPaths("a").root = pathlib.Path("b")


def test_member_order_and_no_extra_beam_members():
    own = [name for name in Output.__dict__ if name in MEMBERS]
    assert own == MEMBERS
    for absent in ["a_spans", "b_spans", "c_spans", "phy", "phy_prime", "total_nodes", "bending_moments",
                   "rotation", "shear_force", "deflection", "points_x_coordinates", "to_dict"]:
        assert not hasattr(Output, absent), absent


@pytest.mark.parametrize("call", [
    pytest.param(lambda: Output([1.0], [1.0], [4.0]), id="missing steps"),
    pytest.param(lambda: Output([1.0], [1.0], [4.0], 1.0, roots="x"), id="unknown keyword"),
    pytest.param(lambda: Output([1.0], [1.0], "4", 1.0), id="str for a list"),
    pytest.param(lambda: three_spans().compute(force=[]), id="list for force"),
    pytest.param(lambda: three_spans().set_loads([{"intensity": [1.0]}], []), id="dict for a Load"),
    pytest.param(lambda: three_spans().set_loads([]), id="one list only"),
])
def test_unconvertible_arguments_are_type_errors(call):
    with pytest.raises(TypeError):
        call()


# --- Output: loads and envelopes ---------------------------------------------------

@pytest.mark.parametrize("force", [False, True], ids=["unforced", "forced"])
def test_envelopes_need_set_loads_first(force):
    out = three_spans()
    with pytest.raises(RuntimeError) as err:
        out.compute_load_envelopes(force=force)
    assert str(err.value) == NO_LOADS
    assert not out.is_computed and not out.is_load_envelopes_computed


def test_two_empty_load_lists_are_loads_given():
    out = three_spans()
    out.set_loads(point_loads=[], distrib_loads=[])
    out.compute_load_envelopes()
    assert out.is_computed and out.is_load_envelopes_computed
    assert out.bending_moment_general_envelope == DEFAULT_ENVELOPE


def test_envelopes_match_a_loading_built_on_the_output(enveloped):
    """The general envelope is a Loading on (BM, X, span_node_positions, L_spans);
    the critical one is its compute_critical_section on the span of BM's extreme."""
    out = enveloped
    points, distribs = example_loads()
    for family, name in [("BM", "bending_moment"), ("Def", "deflection"), ("Rot", "rotation")]:
        lo = Loading(getattr(out, family), out.X, out.span_node_positions, out.L_spans, points, distribs)
        general = getattr(out, f"{name}_general_envelope")
        assert list(general) == ["point_load", "rectangular_load", "combined_load"]
        assert general == {"point_load": lo.point_load, "rectangular_load": lo.rectangular_load,
                           "combined_load": lo.combined_load}, family
        critical = lo.compute_critical_section(getattr(out, f"{name}_max_positions")["i"])
        assert getattr(out, f"{name}_critical_envelope") == {
            "point_load": critical["point"], "rectangular_load": critical["rect"],
            "combined_load": critical["combined"]}, family


def test_a_single_axle_prices_shear_at_the_section():
    L = 10.0
    out = Output([210e9], [1e-6], [L], 0.5)
    out.set_loads([Load([1.0], [0.0], "P")], [])
    out.compute_load_envelopes()
    for name in ["shear_force_general_envelope", "shear_force_critical_envelope"]:
        p = getattr(out, name)["point_load"]
        x = out.span_node_positions[0][p["section"]]
        assert abs(p["maximum_value"]) == pytest.approx(1.0, abs=1e-12)
        assert p["maximum_value"] == pytest.approx(1.0 - x / L if x < L / 2 else -x / L, abs=1e-12)
        assert p["load"]["P"]["Position"] == x, name


def test_loads_are_copied_and_new_ones_wait_for_force():
    out = three_spans()
    axle = Load([10.0], [0.0], "A")
    out.set_loads([axle], [])
    axle.intensity = [99.0]
    axle.name = "changed"
    out.compute_load_envelopes()
    before = out.bending_moment_general_envelope
    assert list(before["point_load"]["load"]) == ["A"]

    out.set_loads([Load([20.0], [0.0], "B")], [])
    out.compute_load_envelopes()
    assert out.bending_moment_general_envelope == before
    out.compute_load_envelopes(force=True)
    after = out.bending_moment_general_envelope["point_load"]
    assert list(after["load"]) == ["B"] and after["maximum_value"] == 2 * before["point_load"]["maximum_value"]


def test_an_empty_beam_fails_its_envelopes_on_the_search():
    out = Output([1.0], [1.0], [0.0], 1.0)
    out.compute()
    assert out.is_computed and out.node_lengths == [0.0] and out.BM == []
    out.set_loads(*example_loads())
    with pytest.raises(ValueError, match="^Indice_of: "):
        out.compute_load_envelopes()
    assert not out.is_load_envelopes_computed
    assert all(getattr(out, e) == DEFAULT_ENVELOPE for e in ENVELOPES)


# --- LoadEnvelope ----------------------------------------------------------------------

def test_load_envelope_is_registered_without_a_constructor():
    with pytest.raises(TypeError, match=": No constructor defined!$"):
        LoadEnvelope()
    members = ["point_load", "rectangular_load", "combined_load", "to_dict", "__repr__"]
    assert [name for name in LoadEnvelope.__dict__ if name in members] == members
    assert LoadEnvelope.__doc__ == (
        "Une enveloppe de charge récoltée par Output : les 3 résultats produits par Loading "
        "(ponctuelle / répartie / combinée).\n\n"
        "Note : côté Python, Output.*_envelope renvoie déjà un dict directement manipulable (voir Output) — "
        "cette classe reste disponible pour un usage avancé, mais n'est plus le type de retour par défaut.")
    assert LoadEnvelope.to_dict.__doc__.endswith(
        "Convertit en dict Python standard (point_load, rectangular_load, combined_load), "
        "chacun lui-même un dict.\n")
    assert list(sv.__dict__).index("LoadEnvelope") < list(sv.__dict__).index("Output")


# --- Docstrings ----------------------------------------------------------------------------

def test_output_class_docstring():
    lines = Output.__doc__.splitlines()
    assert lines[0] == ("Point d'entrée principal : calcule (en mémoire) et exporte (sur demande explicite) "
                        "les résultats d'une poutre continue.")
    assert lines[1:3] == ["", "Exemple :"]
    assert lines[3] == ('    out = Korvimane.Sondravex.Output(E=[210e9]*3, I=[1e-6]*3, L=[20,25,20], steps=1.0, '
                        'root="/tmp/out")')
    assert [line.index("#") for line in lines[4:] if "#" in line] == [34, 34, 34]
    assert [line.split("#")[0].strip() for line in lines[4:]] == [
        "out.compute()", "out.BM, out.SF, out.X, ...", "out.set_loads(point_loads, distrib_loads)",
        "out.export_all()"]


def test_compute_load_envelopes_docstring_names_real_properties():
    doc = Output.compute_load_envelopes.__doc__
    assert doc.endswith(
        "Calcule (Loading fait tout le travail) et récolte les enveloppes de charge dans "
        "bending_moment_general_envelope, bending_moment_critical_envelope, etc. Aucune écriture disque. "
        "Nécessite set_loads() au préalable.\n")
    for name in ["bending_moment_general_envelope", "bending_moment_critical_envelope"]:
        assert hasattr(Output, name)


def test_set_loads_docstring_describes_what_the_engine_reads():
    doc = Output.set_loads.__doc__
    text = doc[doc.index("\nEnregistre"):]
    assert text.startswith(
        "\nEnregistre les charges mobiles à appliquer sur la poutre pour le calcul\n"
        "des enveloppes (compute_load_envelopes).\n\nDoit être appelé AVANT compute_load_envelopes().\n")
    assert text.endswith("\n")
    lines = text.splitlines()
    for heading in ["PARAMÈTRES", "EXEMPLES"]:
        at = lines.index(heading)
        assert lines[at - 1] == lines[at + 1] == "━" * 66
    for wrong in ["dernière valeur", "trapézoïdales", "sur 6 m", "espacés de 2.25", "toujours 2 valeurs",
                  "len == 2", "[12.0, 12.0]"]:
        assert wrong not in text, wrong

    # The examples run, and build exactly the loads the engine is meant to read.
    examples = text.split("\nEXEMPLES\n", 1)[1].split("\n", 1)[1]
    built = {}

    class Sdvx:
        @staticmethod
        def Load(**kwargs):
            return Load(**kwargs)

    class Out:
        def set_loads(self, point_loads, distrib_loads):
            built["point"] = [p.to_dict() for p in point_loads]
            built["distrib"] = [d.to_dict() for d in distrib_loads]

        def compute_load_envelopes(self):
            built["computed"] = True

    exec(examples, {"sdvx": Sdvx, "out": Out()})
    points, distribs = example_loads()
    assert built == {"point": [p.to_dict() for p in points], "distrib": [d.to_dict() for d in distribs],
                     "computed": True}
