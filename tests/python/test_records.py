"""The load and result records from Python: defaults, reprs, dicts, conversions, fresh values."""

import pytest

from _Sondravex import CombineLoadPosition, Configuration, Load, LoadDelivery, Position1D, Position2D, Position3D
from conftest import bits

RECORD_FIELDS = {
    Load: ["intensity", "length", "name"],
    Position1D: ["max_position", "value"],
    Position2D: ["i", "j", "val"],
    Position3D: ["i", "j", "k", "val"],
    CombineLoadPosition: ["max_position", "position", "value", "addition"],
    LoadDelivery: ["load", "span", "section", "maximum_value", "position"],
}

TO_DICT_DOCS = {
    Load: "Convertit en dict Python { 'intensity', 'length', 'name' }.",
    Position1D: "Convertit en dict Python { 'max_position', 'value' }.",
    Position2D: "Convertit en dict Python { 'i', 'j', 'val' }.",
    Position3D: "Convertit en dict Python { 'i', 'j', 'k', 'val' }.",
    CombineLoadPosition: "Convertit en dict Python { 'max_position', 'position', 'value', 'addition' }.",
    LoadDelivery: "Convertit en dict Python standard (load, span, section, maximum_value, position).",
}

INDEX_FIELDS = [
    (Position1D, "max_position"),
    (Position2D, "i"),
    (Position2D, "j"),
    (Position3D, "i"),
    (Position3D, "j"),
    (Position3D, "k"),
    (CombineLoadPosition, "max_position"),
    (LoadDelivery, "span"),
    (LoadDelivery, "section"),
]

FLOAT_FIELDS = [
    (Position1D, "value"),
    (Position2D, "val"),
    (Position3D, "val"),
    (CombineLoadPosition, "position"),
    (CombineLoadPosition, "value"),
    (LoadDelivery, "maximum_value"),
    (LoadDelivery, "position"),
]


def new(cls):
    return cls([], []) if cls is Load else cls()


def ident(case):
    cls, field = case
    return f"{cls.__name__}.{field}"


def typed(d):
    """A dict as (key, type, value) triples, so that 1 and 1.0 compare apart."""
    return [(k, type(v), v) for k, v in d.items()]


@pytest.mark.parametrize("cls", RECORD_FIELDS, ids=lambda c: c.__name__)
def test_to_dict_follows_field_order_and_defaults(cls):
    d = new(cls).to_dict()
    assert list(d) == RECORD_FIELDS[cls]
    for key, value in d.items():
        assert value == getattr(new(cls), key)
        assert not value, f"{key} is not zero or empty by default"
    assert cls.to_dict.__doc__.rstrip().endswith(TO_DICT_DOCS[cls])


def test_dict_values_have_their_python_types():
    p = Position3D()
    p.i, p.j, p.k, p.val = 1, 2, 3, 4
    assert typed(p.to_dict()) == [("i", int, 1), ("j", int, 2), ("k", int, 3), ("val", float, 4.0)]
    q = Position1D()
    assert typed(q.to_dict()) == [("max_position", int, 0), ("value", float, 0.0)]
    load = Load([1, 2], [0, 3])
    assert typed(load.to_dict()) == [("intensity", list, [1.0, 2.0]), ("length", list, [0.0, 3.0]), ("name", str, "")]
    assert all(type(x) is float for x in load.intensity + load.length)


def make_position2d():
    p = Position2D()
    p.i, p.j, p.val = 1, 2, -3.5
    return p


def make_delivery():
    r = LoadDelivery()
    r.span, r.section, r.maximum_value, r.position = 2, 7, -1234.5678905, 1e20
    r.load = {"A": {}, "B": {"value": 1}}
    return r


REPRS = [
    ("empty-load", lambda: Load([], []), "<Load name= n_points=0>"),
    ("one-axle", lambda: Load([50.0], [0.0], "Essieu"), "<Load name=Essieu n_points=1>"),
    (
        "counts-intensities",
        lambda: Load([45.0, 10.0, 25.0], [0.0, 3.0, 5.0, 2.0], "UDL2"),
        "<Load name=UDL2 n_points=3>",
    ),
    ("name-unquoted", lambda: Load([1.0], [0.0], 'a "b" é'), '<Load name=a "b" é n_points=1>'),
    ("position1d", Position1D, "<Position1D max_position=0 value=0.000000>"),
    ("position2d", make_position2d, "<Position2D i=1 j=2 val=-3.500000>"),
    ("position3d", Position3D, "<Position3D i=0 j=0 k=0 val=0.000000>"),
    ("delivery", LoadDelivery, "<LoadDelivery span=0 section=0 maximum_value=0.000000 position=0.000000 n_loads=0>"),
    (
        "delivery-rounded-no-exponent",
        make_delivery,
        "<LoadDelivery span=2 section=7 maximum_value=-1234.567890 position=100000000000000000000.000000 n_loads=2>",
    ),
]


@pytest.mark.parametrize(("make", "text"), [c[1:] for c in REPRS], ids=[c[0] for c in REPRS])
def test_repr(make, text):
    assert repr(make()) == text


def test_combine_load_position_keeps_the_default_repr():
    c = CombineLoadPosition()
    assert repr(c) == object.__repr__(c)
    assert c.to_dict()["addition"] == {}


def test_detail_maps_convert_and_sort_bytewise():
    r = LoadDelivery()
    r.load = {"b": {"value": 2, "alpha": 1, "Position": 3}, "a": {"x": 0}}
    d = r.to_dict()["load"]
    assert list(d) == ["a", "b"]
    assert list(d["b"]) == ["Position", "alpha", "value"]
    assert typed(d["b"]) == [("Position", float, 3.0), ("alpha", float, 1.0), ("value", float, 2.0)]
    assert r.load == d
    c = CombineLoadPosition()
    c.addition = {"é": {}, "z": {}, "Z": {}}
    assert list(c.addition) == ["Z", "z", "é"]  # UTF-8 bytes order: 'é' (0xC3 0xA9) after 'z'
    c.addition = {b"raw": {b"key": 1}}
    assert c.addition == {"raw": {"key": 1.0}}


def test_a_mapping_replaces_the_whole_detail_map():
    r = LoadDelivery()
    r.load = {"a": {"value": 1.0}}
    r.load = {"b": {}}
    assert r.load == {"b": {}}


@pytest.mark.parametrize(
    ("cls", "field", "bad"),
    [
        pytest.param(LoadDelivery, "load", [("a", {})], id="pairs"),
        pytest.param(LoadDelivery, "load", {"a": 1.0}, id="flat"),
        pytest.param(LoadDelivery, "load", {"a": {"v": "1"}}, id="str-value"),
        pytest.param(LoadDelivery, "load", {1: {}}, id="int-key"),
        pytest.param(CombineLoadPosition, "addition", {"a": {2: 1.0}}, id="int-inner-key"),
        pytest.param(CombineLoadPosition, "addition", None, id="none"),
    ],
)
def test_detail_maps_refuse_non_mappings(cls, field, bad):
    record = cls()
    setattr(record, field, {"kept": {"value": 1.0}})
    with pytest.raises(TypeError):
        setattr(record, field, bad)
    assert getattr(record, field) == {"kept": {"value": 1.0}}


class Index:
    def __index__(self):
        return 5


@pytest.mark.parametrize("case", INDEX_FIELDS, ids=ident)
def test_index_fields_take_ints_only(case):
    cls, field = case
    record = cls()
    for good, stored in [(3, 3), (True, 1), (2**64 - 1, 2**64 - 1), (Index(), 5)]:
        setattr(record, field, good)
        assert getattr(record, field) == stored and type(getattr(record, field)) is int
    setattr(record, field, 7)
    for bad in [-1, 2.0, 2**64, "1", None]:
        with pytest.raises(TypeError):
            setattr(record, field, bad)
        assert getattr(record, field) == 7


class Floaty:
    def __float__(self):
        return 1.25


@pytest.mark.parametrize("case", FLOAT_FIELDS, ids=ident)
def test_float_fields_take_numbers_only(case):
    cls, field = case
    record = cls()
    for good, stored in [(3, 3.0), (-0.5, -0.5), (Floaty(), 1.25), (Index(), 5.0)]:
        setattr(record, field, good)
        assert getattr(record, field) == stored and type(getattr(record, field)) is float
    for bad in ["1.0", None, [1.0]]:
        with pytest.raises(TypeError):
            setattr(record, field, bad)
        assert getattr(record, field) == 5.0


def test_load_constructor_arguments():
    assert Load(intensity=(1, 2), length=(x for x in [0.0, 3.0])).to_dict() == {
        "intensity": [1.0, 2.0],
        "length": [0.0, 3.0],
        "name": "",
    }
    assert Load([1.0], [0.0], name=b"P1").name == "P1"
    assert Load([1.0], [0.0], bytearray(b"Q")).name == "Q"
    for args, kwargs in [
        (("12", [0.0]), {}),
        (([1.0], [0.0], None), {}),
        (([1.0],), {}),
        (([1.0], [0.0]), {"nom": "x"}),
        (([1.0], [0.0], "a", "b"), {}),
    ]:
        with pytest.raises(TypeError):
            Load(*args, **kwargs)


class Real(float):
    pass


@pytest.mark.parametrize(
    "given, stored",
    [
        ([0.5, -0.0, 1e300], [0.5, -0.0, 1e300]),
        ([0.5, 2, 1.5], [0.5, 2.0, 1.5]),
        ([0.5, Real(2.5)], [0.5, 2.5]),
        ([0.5, Floaty(), Index()], [0.5, 1.25, 5.0]),
        ((0.5, 1.5), [0.5, 1.5]),
        ([], []),
    ],
    ids=["floats", "an_int_among_floats", "a_float_subclass", "number_protocols", "tuple", "empty"],
)
def test_lists_of_numbers_read_every_element(given, stored):
    """A list of exact floats is read straight; any other element takes the general conversion."""
    assert bits(Load(given, [0.0]).intensity) == bits(stored)


@pytest.mark.parametrize("bad", [[0.5, "1.0"], [0.5, None], [0.5, [1.0]]], ids=["str", "none", "nested"])
def test_lists_of_numbers_refuse_what_is_no_number(bad):
    with pytest.raises(TypeError):
        Load(bad, [0.0])


def test_undecodable_name_is_stored_and_refused_on_read():
    raw = b"P\xff"
    load = Load([1.0], [0.0], raw)
    for read in (lambda: load.name, load.to_dict, lambda: repr(load)):
        with pytest.raises(UnicodeDecodeError):
            read()
    c = Configuration()
    c.point_loads = [load]
    with pytest.raises(UnicodeDecodeError):
        c.point_loads
    load.name = "ok"
    assert repr(load) == "<Load name=ok n_points=1>"


def test_reads_are_fresh_copies():
    load = Load([1.0, 2.0], [0.0, 1.0], "P")
    load.intensity.append(3.0)
    load.to_dict()["length"].append(9.0)
    assert load.intensity == [1.0, 2.0] and load.length == [0.0, 1.0]
    assert repr(load) == "<Load name=P n_points=2>"
    r = LoadDelivery()
    r.load = {"a": {"value": 1.0}}
    r.load["a"]["value"] = 5.0
    r.to_dict()["load"]["b"] = {}
    assert r.load == {"a": {"value": 1.0}}
    longer = load.intensity + [3.0]
    load.intensity = longer
    assert repr(load) == "<Load name=P n_points=3>"


@pytest.mark.parametrize("cls", RECORD_FIELDS, ids=lambda c: c.__name__)
def test_no_free_attributes_and_no_deletion(cls):
    record = new(cls)
    with pytest.raises(AttributeError):
        record.extra = 1
    with pytest.raises(AttributeError):
        delattr(record, RECORD_FIELDS[cls][0])


@pytest.mark.parametrize("cls", [Position1D, Position2D, Position3D, CombineLoadPosition, LoadDelivery],
                         ids=lambda c: c.__name__)
def test_result_records_take_no_arguments(cls):
    with pytest.raises(TypeError):
        cls(1)


def test_class_docstrings():
    assert LoadDelivery.__doc__ == (
        "Détail d'une enveloppe de charge : valeur maximale, travée/section concernée, et détail par charge "
        "(alpha/valeur/position)."
    )
    for cls in (Position1D, Position2D, Position3D, CombineLoadPosition):
        assert not cls.__doc__
    doc = Load.__doc__
    assert doc.startswith(
        "\nDécrit une charge mobile — ponctuelle (convoi d'essieux) ou répartie\n"
        "(uniforme / plurielle) — à passer à Output.set_loads().\n"
    )
    assert doc.endswith("\n") and not doc.endswith("\n\n")
    headings = [
        "PARAMÈTRES DU CONSTRUCTEUR",
        "CHARGES PONCTUELLES — FORMAT",
        "CHARGES RÉPARTIES — FORMAT",
        "EXEMPLES",
    ]
    lines = doc.splitlines()
    where = [lines.index(h) for h in headings]
    assert where == sorted(where)
    for at in where:
        assert set(lines[at - 1]) == set(lines[at + 1]) == {"━"}
    for text in [
        "intensity : list[float]",
        "force de chaque essieu [kN]",
        "len(intensity) = nombre d'essieux du convoi",
        "intensité de chaque tronçon [kN/m]",
        "len(intensity) = nombre de tronçons",
        "length : list[float]",
        "distances entre essieux consécutifs [m]",
        "len(length) == len(intensity)  (toutes les valeurs sont utilisées)",
        "[PositionDepart, L_q1, L_q2, ..., L_qn] [m]",
        "len(length) == len(intensity) + 1",
        "PositionDepart = 0 si la charge commence au début de la travée",
        'name : str  (optionnel, défaut = "")',
        "Étiquette libre, utilisée dans les exports JSON.",
        "xP = distance entre le début de travée et le 1er essieu",
        "(chaque valeur de length est utilisée par le moteur : la 1re place le 1er essieu,",
        "chacune des suivantes est l'espacement depuis l'essieu précédent)",
        "depart   = position du début de la charge depuis l'appui gauche [m]",
        "(= 0 si la charge commence dès le début de la travée)",
        "L_qi     = longueur du i-ème tronçon de charge [m]",
        "Essieu unique 50 kN",
        "Convoi 6 essieux (tandem + tandem)",
        "Charge uniforme 12 kN/m sur 4 m, depuis le début",
        "Charge plurielle : 45 kN/m sur 3 m, puis 10 sur 5 m, puis 25 sur 2 m",
    ]:
        assert text in doc, text
    # The engine reads every value of a point load's length: no text may say otherwise.
    assert "dernière valeur" not in doc


def test_docstring_examples_build_the_loads_they_describe():
    """The examples are runnable code, keyword arguments only."""
    examples = Load.__doc__.split("\nEXEMPLES\n", 1)[1].split("\n", 1)[1]
    built = []
    exec(examples, {"Load": lambda **kwargs: built.append(Load(**kwargs).to_dict())})
    assert built == [
        {"intensity": [50.0], "length": [0.0], "name": "Essieu"},
        {
            "intensity": [6.0, 12.0, 12.0, 6.0, 12.0, 12.0],
            "length": [2.25, 4.5, 1.5, 5.0, 4.5, 1.5],
            "name": "Convoi BC",
        },
        {"intensity": [12.0], "length": [0.0, 4.0], "name": "UDL"},
        {"intensity": [45.0, 10.0, 25.0], "length": [0.0, 3.0, 5.0, 2.0], "name": "UDL2"},
    ]
