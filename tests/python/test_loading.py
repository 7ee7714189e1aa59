"""Configuration, CriticalSectionResult and Loading from Python.

The curve families are built from simply supported spans, whose closed forms
are known: for the bending moment at mid-span of a span L, one axle P gives at
most P*L/4 and a uniform load q over the whole span gives q*L**2/8.
"""

import re

import pytest

from _Sondravex import Configuration, CriticalSectionResult, Hyperstatique, Isostatique, Load, Loading

INDICE_OF = (
    "Indice_of: la valeur recherchée n'existe pas dans le vecteur fourni (comparaison par égalité stricte '=='). "
    "Vérifiez qu'elle provient bien du même vecteur, sans arrondi/copie intermédiaire."
)
DELIVERY_KEYS = ["load", "span", "section", "maximum_value", "position"]


def family(*lengths, steps=0.5):
    """Bending-moment family of independent simply supported spans laid end to end.

    A unit load on one span gives no moment in the others; the shared supports are
    listed twice, as on a continuous beam's global grid.
    """
    spans = [Isostatique(210e9, 1e-6, L, steps) for L in lengths]
    sizes = [len(s.node_positions) for s in spans]
    curves, position, before = [], [], 0
    for s, L_start, n in zip(spans, [sum(lengths[:k]) for k in range(len(lengths))], sizes):
        after = sum(sizes) - before - n
        curves.append([[0.0] * before + row + [0.0] * after for row in s.bending_moment()])
        position += [L_start + x for x in s.node_positions]
        before += n
    return {
        "curves": curves,
        "position": position,
        "span_node_positions": [s.node_positions for s in spans],
        "spans": list(lengths),
    }


def loading(fam, point_loads=(), distrib_loads=()):
    return Loading(**fam, point_loads=list(point_loads), distrib_loads=list(distrib_loads))


@pytest.fixture(scope="module")
def span10():
    """One span of 10 m, nodes every 0.5 m: mid-span is section 10, grid point 10."""
    return family(10.0)


@pytest.fixture(scope="module")
def mixed(span10):
    return loading(span10, [Load([100.0], [0.0], "P")], [Load([12.0], [0.0, 10.0], "q")])


# --- Configuration -------------------------------------------------------------


def test_new_configuration():
    c = Configuration()
    assert c.to_dict() == {
        "spans": [],
        "steps": 1.0,
        "inertie": [],
        "young_module": [],
        "point_loads": [],
        "distrib_loads": [],
    }
    assert list(c.to_dict()) == ["spans", "steps", "inertie", "young_module", "point_loads", "distrib_loads"]
    assert (c.spans, c.steps, c.inertie, c.young_module, c.point_loads, c.distrib_loads) == ([], 1.0, [], [], [], [])


def test_load_lists_are_written_as_loads_and_read_as_dicts():
    c = Configuration()
    c.point_loads = [Load([100.0], [0.0], "P")]
    c.distrib_loads = (Load([1, 2], [0, 1, 1], "D"), Load([3.0], [0.0, 2.0]))
    assert c.point_loads == [{"intensity": [100.0], "length": [0.0], "name": "P"}]
    assert [d["name"] for d in c.distrib_loads] == ["D", ""]
    assert c.to_dict()["distrib_loads"] == c.distrib_loads
    with pytest.raises(TypeError):
        c.point_loads = c.point_loads
    with pytest.raises(TypeError):
        c.distrib_loads = [Load([1.0], [0.0]), "not a load"]
    assert len(c.distrib_loads) == 2


def test_loads_are_copied_in():
    c = Configuration()
    axle = Load([100.0], [0.0], "P")
    c.point_loads = [axle]
    axle.intensity = [1.0]
    assert c.point_loads[0]["intensity"] == [100.0]


def test_load_from_data_puts_each_argument_in_its_field():
    c = Configuration()
    c.load_from_data([10.0], 0.5, [210e9], [1e-6], [Load([1.0], [0.0], "P")], [])
    assert (c.spans, c.steps, c.young_module, c.inertie) == ([10.0], 0.5, [210e9], [1e-6])
    c.load_from_data(spans=[3], steps=1, inertie=[2], young_module=[1], point_loads=[], distrib_loads=[])
    assert (c.young_module, c.inertie, c.point_loads) == ([1.0], [2.0], [])


def test_load_from_data_without_spans_fails_after_assigning():
    c = Configuration()
    with pytest.raises(ValueError) as err:
        c.load_from_data([], 2.0, [1.0], [2.0], [Load([5.0], [0.0])], [])
    assert str(err.value) == (
        "Configuration::loadFromData: 'spans' est vide — au moins une travée est requise. "
        "Exemple attendu : spans=[10.0, 10.0] (deux travées de 10 m)."
    )
    assert (c.spans, c.steps, c.young_module, c.inertie) == ([], 2.0, [1.0], [2.0])
    assert len(c.point_loads) == 1


def test_configuration_reads_are_fresh():
    c = Configuration()
    c.spans = [10.0]
    c.spans.append(5.0)
    c.to_dict()["spans"].append(5.0)
    assert c.spans == [10.0]
    with pytest.raises(TypeError):
        c.steps = "1.0"
    with pytest.raises(TypeError):
        c.spans = "10"
    with pytest.raises(AttributeError):
        c.span = [1.0]


# --- CriticalSectionResult ------------------------------------------------------


def test_critical_section_result_cannot_be_built():
    with pytest.raises(TypeError, match=r"^_Sondravex\.CriticalSectionResult: No constructor defined!$"):
        CriticalSectionResult()
    assert CriticalSectionResult.__doc__ == (
        "Résultat de Loading.compute_critical_section() : détail de charge (point / réparti / combiné) "
        "à la section critique d'une travée."
    )
    assert CriticalSectionResult.to_dict.__doc__.rstrip().endswith(
        "Convertit en dict Python { 'point': {...}, 'rect': {...}, 'combined': {...} }."
    )
    for name in ("point", "rect", "combined"):
        prop = vars(CriticalSectionResult)[name]
        assert prop.fget is not None and prop.fset is None


# --- Loading: closed forms --------------------------------------------------------


def test_one_axle_peaks_at_mid_span(span10):
    """max M = P*L/4 at mid-span, with the axle itself at mid-span."""
    env = loading(span10, [Load([100.0], [0.0], "P")]).point_load
    assert env == {
        "load": {"P": {"Position": 5.0, "alpha": 10.0, "value": pytest.approx(100.0 * 10.0 / 4)}},
        "span": 0,
        "section": 10,
        "maximum_value": env["load"]["P"]["value"],
        "position": 0.0,
    }
    assert list(env) == DELIVERY_KEYS and list(env["load"]["P"]) == ["Position", "alpha", "value"]


def test_uniform_load_over_the_span_gives_qL2_over_8(span10):
    env = loading(span10, [], [Load([12.0], [0.0, 10.0], "q")]).rectangular_load
    assert (env["span"], env["section"], env["position"]) == (0, 10, 0.0)
    assert env["maximum_value"] == pytest.approx(12.0 * 10.0**2 / 8, rel=1e-14)
    assert env["load"] == {"q": {"Position": 0.0, "alpha": 0.0, "value": env["maximum_value"]}}


def test_combined_total_is_point_plus_distributed_at_its_reference(mixed, span10):
    n = len(span10["position"])
    at = mixed.combined_load_at(span=0, section=10)
    assert list(at) == ["max_position", "position", "value", "addition"]
    m = at["max_position"]
    assert at["position"] == span10["position"][m]
    # The axle stands on grid point m; the load from m to the end of the beam.
    point = mixed.one_point_load(100.0, 0, 10, m)
    rect = mixed.one_rectangular_load(12.0, 0, 10, m, n - 1)
    assert at["value"] == 0.0 + point + rect
    assert at["addition"] == {
        "P": {"100 1": point, "Position": at["position"]},
        "q": {"12 1": rect, "Position": at["position"]},
    }
    env = mixed.combined_load
    best = mixed.combined_load_at(0, env["section"])
    assert env == {
        "load": best["addition"],
        "span": 0,
        "section": env["section"],
        "maximum_value": best["value"],
        "position": best["position"],
    }
    assert abs(env["maximum_value"]) >= abs(at["value"])


def test_plural_operations_return_two_key_dicts(mixed):
    for result in (
        mixed.plural_point_load([100.0], [0.0], 0, 10),
        mixed.plural_rectangular_load(intensity=[12.0], length=[0.0, 10.0], span=0, section=10),
    ):
        assert list(result) == ["max_position", "value"]
        assert type(result["max_position"]) is int and type(result["value"]) is float
    assert mixed.plural_point_load([100.0], [0.0], 0, 10)["value"] == mixed.point_load["maximum_value"]


# --- Loading: details ------------------------------------------------------------


def test_axle_keys_and_positions_in_the_combined_detail(span10):
    convoy = Load([10.0, 20.0, 12.7], [1.0, 2.0, 1.0], "T")
    udl = Load([-0.5, 4.5], [0.5, 3.0, 1.0], "D")
    at = loading(span10, [convoy], [udl]).combined_load_at(0, 4)
    p = at["position"]
    assert list(at["addition"]) == ["D", "T"]
    assert list(at["addition"]["T"]) == ["10 1", "12 3", "20 2", "Position"]
    assert list(at["addition"]["D"]) == ["0 1", "4 2", "Position"]
    assert (at["addition"]["T"]["Position"], at["addition"]["D"]["Position"]) == (p + 1.0, 0.5 + p)
    # Summed as the engine does: point loads axle by axle, then distributed loads stretch by stretch.
    shares = [("T", "10 1"), ("T", "20 2"), ("T", "12 3"), ("D", "0 1"), ("D", "4 2")]
    total = 0.0
    for name, key in shares:
        total += at["addition"][name][key]
    assert at["value"] == total


def test_two_loads_of_one_name_both_count_but_the_last_is_kept(span10):
    L = loading(span10, [Load([100.0], [0.0], "X"), Load([50.0], [0.0], "X")], [Load([4.0], [0.0, 10.0], "X")])
    single = loading(span10, [Load([50.0], [0.0], "X")]).point_load
    assert L.point_load["maximum_value"] == pytest.approx(150.0 * 10.0 / 4)
    assert L.point_load["load"] == single["load"]
    assert list(L.combined_load["load"]["X"]) == ["4 1", "Position"]


def test_axles_off_the_beam_add_nothing(span10):
    L = loading(span10, [Load([100.0], [20.0], "far")])
    assert L.point_load == {
        "load": {"far": {"Position": 0.0, "alpha": 0.0, "value": 0.0}},
        "span": 0,
        "section": 0,
        "maximum_value": 0.0,
        "position": 0.0,
    }
    assert L.combined_load["load"] == {"far": {"100 1": 0.0, "Position": 20.0}}


def test_no_loads_at_all(span10):
    L = loading(span10)
    empty = {"load": {}, "span": 0, "section": 0, "maximum_value": 0.0, "position": 0.0}
    assert L.point_load == L.rectangular_load == empty
    assert L.combined_load_at(0, 10) == {"max_position": 0, "position": 0.0, "value": 0.0, "addition": {}}


def test_zero_length_spans_are_skipped_but_kept_in_spans(span10):
    fam = dict(span10, spans=[10.0, 0.0])
    L = loading(fam, [Load([100.0], [0.0], "P")])
    assert L.spans == [10.0, 0.0]
    assert L.point_load["section"] == 10


# --- Loading: envelopes over several spans ------------------------------------------


@pytest.fixture(scope="module")
def two_spans():
    return family(10.0, 8.0)


def continuous(*lengths, steps=0.5):
    """Bending-moment family of a continuous beam, on its global grid."""
    beam = Hyperstatique([210e9] * len(lengths), [1e-6] * len(lengths), list(lengths), steps)
    nodes = beam.span_node_positions
    return {
        "curves": beam.bending_moments(),
        "position": beam.points_x_coordinates(nodes),
        "span_node_positions": nodes,
        "spans": list(lengths),
    }


@pytest.fixture(scope="module", params=["independent", "continuous"])
def beam(request):
    return family(10.0, 8.0) if request.param == "independent" else continuous(10.0, 8.0)


LOADS = (
    [Load([100.0], [0.0], "P"), Load([6.0, 12.0, 12.0], [2.25, 4.5, 1.5], "Convoi")],
    [Load([12.0], [0.0, 4.0], "UDL"), Load([45.0, 10.0, 25.0], [0.0, 3.0, 5.0, 2.0], "UDL2")],
)


@pytest.mark.parametrize(
    ("envelope", "part"), [("point_load", "point"), ("rectangular_load", "rect"), ("combined_load", "combined")],
    ids=["point", "rect", "combined"],
)
def test_critical_section_of_the_envelope_span_reproduces_the_envelope(beam, envelope, part):
    L = loading(beam, *LOADS)
    env = getattr(L, envelope)
    result = L.compute_critical_section(span=env["span"])
    assert list(result) == ["point", "rect", "combined"]
    assert all(list(d) == DELIVERY_KEYS and d["span"] == env["span"] for d in result.values())
    assert result[part] == env


def test_critical_section_of_the_shorter_span(two_spans):
    """The 8 m span on its own: one axle gives P*8/4 at its mid-span (section 8)."""
    L = loading(two_spans, [Load([100.0], [0.0], "P")])
    assert (L.point_load["span"], L.point_load["section"]) == (0, 10)
    part = L.compute_critical_section(1)["point"]
    assert (part["span"], part["section"], part["load"]["P"]["Position"]) == (1, 8, 14.0)
    assert part["maximum_value"] == pytest.approx(100.0 * 8.0 / 4)


# --- Loading: the Python class -----------------------------------------------------


def test_written_inputs_do_not_recompute_the_envelopes(span10):
    L = loading(span10, [Load([100.0], [0.0], "P")], [Load([12.0], [0.0, 10.0], "q")])
    before = (L.point_load, L.rectangular_load, L.combined_load)
    with_axle = L.combined_load_at(0, 10)["value"]
    L.point_load_inputs = []
    L.spans = [1.0, 2.0]
    assert (L.point_load, L.rectangular_load, L.combined_load) == before
    assert L.point_load_inputs == [] and L.spans == [1.0, 2.0]
    without = L.combined_load_at(0, 10)
    assert list(without["addition"]) == ["q"] and without["value"] < with_axle
    L.distrib_load_inputs = [Load([1.0], [0.0, 1.0], "d")]
    assert L.distrib_load_inputs == [{"intensity": [1.0], "length": [0.0, 1.0], "name": "d"}]
    with pytest.raises(TypeError):
        L.distrib_load_inputs = L.distrib_load_inputs
    L.spans.append(3.0)
    assert L.spans == [1.0, 2.0]


def test_loading_is_not_a_configuration(mixed):
    assert not isinstance(mixed, Configuration) and not issubclass(Loading, Configuration)
    for hidden in ("steps", "inertie", "young_module", "point_loads", "curves", "position", "span_node_positions"):
        with pytest.raises(AttributeError):
            getattr(mixed, hidden)
    for read_only in ("point_load", "rectangular_load", "combined_load"):
        with pytest.raises(AttributeError):
            setattr(mixed, read_only, {})


def test_returned_dicts_are_fresh(mixed):
    mixed.point_load["load"].clear()
    mixed.combined_load["load"]["P"]["100 1"] = 0.0
    assert mixed.point_load["load"] and mixed.combined_load["load"]["P"]["100 1"] != 0.0


DOCS = {
    "point_load_inputs": "Charges ponctuelles fournies au constructeur. En lecture : list[dict]. "
    "En écriture : accepte une liste de Load.",
    "distrib_load_inputs": "Charges réparties fournies au constructeur. En lecture : list[dict]. "
    "En écriture : accepte une liste de Load.",
    "plural_point_load": "Renvoie un dict Python { 'max_position', 'value' }.",
    "plural_rectangular_load": "Renvoie un dict Python { 'max_position', 'value' }.",
    "combined_load_at": "Renvoie un dict Python { 'max_position', 'position', 'value', 'addition' }.",
    "compute_critical_section": "Calcule, pour la travée donnée, la section critique et le détail de charge "
    "(point/réparti/combiné). Reproduit ce que fait Output.export_load_envelopes() en interne. "
    "Renvoie un dict Python { 'point': {...}, 'rect': {...}, 'combined': {...} }.",
}
CONFIG_DOCS = {
    "point_loads": "Liste de charges ponctuelles. En lecture : list[dict]. En écriture : accepte une liste de Load.",
    "distrib_loads": "Liste de charges réparties. En lecture : list[dict]. En écriture : accepte une liste de Load.",
    "to_dict": "Convertit en dict Python { 'spans', 'steps', 'inertie', 'young_module', 'point_loads', "
    "'distrib_loads' } (point_loads/distrib_loads : liste de dicts).",
}


@pytest.mark.parametrize(
    ("cls", "member", "text"),
    [pytest.param(Loading, k, v, id=f"Loading.{k}") for k, v in DOCS.items()]
    + [pytest.param(Configuration, k, v, id=f"Configuration.{k}") for k, v in CONFIG_DOCS.items()],
)
def test_member_docstrings(cls, member, text):
    assert getattr(cls, member).__doc__.rstrip().endswith(text)


def test_class_docstrings():
    assert Loading.__doc__ == (
        "Calcul des enveloppes de charge (ponctuelle / répartie / combinée) à partir d'une courbe "
        "d'influence (CURVES) déjà calculée — par exemple Output.BM, Output.SF, etc."
    )
    assert Configuration.__doc__ == (
        "Regroupe spans/steps/E/I/charges. Pratique pour construire les arguments d'un Output/Hyperstatique "
        "en une fois."
    )


# --- Loading: arguments refused ----------------------------------------------------


@pytest.mark.parametrize(
    ("call", "args"),
    [
        pytest.param("one_point_load", (1.0, 0, 10, -1), id="alpha-negative"),
        pytest.param("one_point_load", (1.0, 0, 10, 2.0), id="alpha-float"),
        pytest.param("one_point_load", (1.0, 0.0, 10, 2), id="span-float"),
        pytest.param("one_point_load", ("1", 0, 10, 2), id="intensity-str"),
        pytest.param("one_rectangular_load", (1.0, 0, -10, 0, 2), id="section-negative"),
        pytest.param("plural_point_load", ("100", [0.0], 0, 10), id="intensity-str-not-list"),
        pytest.param("plural_rectangular_load", ([1.0], [0.0, 1.0], 0, 10.0), id="section-float"),
        pytest.param("combined_load_at", (0, -1), id="combined-section-negative"),
        pytest.param("combined_load_at", (0,), id="combined-missing-section"),
        pytest.param("compute_critical_section", (2**64,), id="span-too-large"),
    ],
)
def test_unconvertible_arguments_raise_type_error(mixed, call, args):
    with pytest.raises(TypeError):
        getattr(mixed, call)(*args)


def test_constructor_refuses_what_does_not_convert(span10):
    for bad in (
        dict(span10, point_loads=[{"intensity": [1.0], "length": [0.0], "name": "P"}], distrib_loads=[]),
        dict(span10, point_loads=[], distrib_loads=[], extra=1),
        dict(span10, point_loads=[]),
        dict(span10, curves=span10["curves"][0], point_loads=[], distrib_loads=[]),
    ):
        with pytest.raises(TypeError):
            Loading(**bad)
    with pytest.raises(TypeError):
        loading(span10).combined_load_at(0, section=1, spam=2)


def test_beam_without_spans_ends_in_the_search_failure(span10):
    with pytest.raises(ValueError, match="^" + re.escape(INDICE_OF) + "$"):
        loading(dict(span10, spans=[]))
    with pytest.raises(ValueError, match=re.escape(INDICE_OF)):
        loading(dict(span10, spans=[0.0]))


def test_alpha_beyond_the_row_warns_and_gives_zero(mixed, span10, capfd):
    n = len(span10["position"])
    assert mixed.one_point_load(1.0, 0, 2, n) == 0.0
    assert capfd.readouterr().out == (
        "Warning: Alpha value exceeds the maximum defined in CURVES for span 0 and section 2. Returning 0.\n"
    )


@pytest.mark.parametrize(
    ("error", "call", "args"),
    [
        pytest.param(IndexError, "one_point_load", (1.0, 1, 0, 0), id="one_point_load-span-beyond"),
        pytest.param(IndexError, "one_point_load", (1.0, 0, 21, 0), id="one_point_load-section-beyond"),
        pytest.param(IndexError, "one_rectangular_load", (1.0, 0, 10, 3, 2), id="one_rectangular_load-begin-after-end"),
        pytest.param(IndexError, "one_rectangular_load", (1.0, 0, 10, 0, 21), id="one_rectangular_load-end-beyond"),
        pytest.param(IndexError, "one_rectangular_load", (1.0, 0, 21, 0, 1), id="one_rectangular_load-section-beyond"),
        pytest.param(IndexError, "plural_point_load", ([1.0], [0.0], 1, 0), id="plural_point_load-span-beyond"),
        pytest.param(IndexError, "plural_rectangular_load", ([1.0], [0.0, 1.0], 0, 21),
                     id="plural_rectangular_load-section-beyond"),
        pytest.param(IndexError, "combined_load_at", (1, 0), id="combined_load_at-span-beyond"),
        pytest.param(IndexError, "compute_critical_section", (1,), id="compute_critical_section-span-beyond"),
        pytest.param(ValueError, "plural_point_load", ([1.0, 2.0], [0.0], 0, 0), id="axles-without-offsets"),
        pytest.param(ValueError, "plural_point_load", ([], [], 0, 0), id="load-without-any-length"),
        pytest.param(ValueError, "plural_rectangular_load", ([1.0], [1.0], 0, 0), id="stretch-without-its-length"),
    ],
)
def test_out_of_domain_arguments_are_refused_by_name(mixed, error, call, args):
    native = {
        "one_point_load": "onePointLoad",
        "one_rectangular_load": "oneRectangularLoad",
        "plural_point_load": "pluralPointLoad",
        "plural_rectangular_load": "pluralRectangularLoad",
        "combined_load_at": "combinedLoadAt",
        "compute_critical_section": "computeCriticalSection",
    }[call]
    with pytest.raises(error, match=f"^Loading::{native}: "):
        getattr(mixed, call)(*args)


def test_short_load_lists_refused_when_used(span10):
    L = loading(span10)
    L.distrib_load_inputs = [Load([1.0, 2.0], [0.0, 1.0])]
    with pytest.raises(ValueError, match="^Loading::combinedLoadAt: "):
        L.combined_load_at(0, 0)
    with pytest.raises(ValueError, match="^Loading::computeCriticalSection: "):
        L.compute_critical_section(0)


def test_inconsistent_family_refused_by_the_constructor(span10):
    with pytest.raises(ValueError, match="^Loading::Loading: "):
        loading(dict(span10, spans=[10.0, 10.0]))
    with pytest.raises(ValueError, match="^Loading::Loading: "):
        loading(span10, [Load([1.0, 2.0], [0.0])])
