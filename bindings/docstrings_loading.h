/*
 * Holds the help texts of the load record, the four position records, the load-delivery record,
 * the configuration, the critical-section result and the envelope calculator. They are raw
 * strings, so their accents, box drawings and line breaks reach Python unchanged. Each class text
 * comes with a to_dict text that lists the keys of the dict that method returns. Those key lists
 * must stay in step with the keys the bindings build.
 */
#pragma once
// Docstrings of the load records and of the load-envelope classes, kept apart from the binding code.

namespace sondravex::doc {

// Gives the two input layouts a Load takes. For point loads, len(length) equals len(intensity) and
// each value after the first is a spacing, so length [2.25, 4.5, 1.5, 5.0, 4.5, 1.5] puts the six
// axles at 2.25, 6.75, 8.25, 13.25, 17.75 and 19.25 m. For distributed loads, length has one extra
// leading start offset, so intensity [45, 10, 25] with length [0, 3, 5, 2] loads 0–3 m at 45, 3–8
// m at 10 and 8–10 m at 25 kN/m.
inline constexpr const char* load = R"(
Décrit une charge mobile — ponctuelle (convoi d'essieux) ou répartie
(uniforme / plurielle) — à passer à Output.set_loads().

━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
PARAMÈTRES DU CONSTRUCTEUR
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
intensity : list[float]
    • Charge ponctuelle → force de chaque essieu [kN]
                          len(intensity) = nombre d'essieux du convoi
    • Charge répartie   → intensité de chaque tronçon [kN/m]
                          len(intensity) = nombre de tronçons

length : list[float]
    • Charge ponctuelle → position du 1er essieu, puis distances entre essieux consécutifs [m]
                          len(length) == len(intensity)  (toutes les valeurs sont utilisées)
    • Charge répartie   → [PositionDepart, L_q1, L_q2, ..., L_qn] [m]
                          len(length) == len(intensity) + 1
                          PositionDepart = 0 si la charge commence au début de la travée

name : str  (optionnel, défaut = "")
    Étiquette libre, utilisée dans les exports JSON.

━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
CHARGES PONCTUELLES — FORMAT
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
┌───────────────────┬───────────────────────┬──────────────────────────┐
│ Essieu unique     │ intensity = [P]       │ length = [xP]            │
│ 2 essieux (P,Q)   │ intensity = [P, Q]    │ length = [xP, xQ]        │
│ 3 essieux (P,Q,R) │ intensity = [P, Q, R] │ length = [xP, xQ, xR]    │
└───────────────────┴───────────────────────┴──────────────────────────┘
    xP = distance entre le début de travée et le 1er essieu
    xQ = distance entre le 1er et le 2ème essieu
    xR = distance entre le 2ème et le 3ème essieu
    (chaque valeur de length est utilisée par le moteur : la 1re place le 1er essieu,
     chacune des suivantes est l'espacement depuis l'essieu précédent)

━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
CHARGES RÉPARTIES — FORMAT
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
┌──────────────────┬──────────────────────────┬──────────────────────────────────────┐
│ Uniforme simple  │ intensity = [q]          │ length = [depart, L_q]               │
│ Uniforme pluriel │ intensity = [q1,q2,…,qn] │ length = [depart, L_q1, L_q2,…,L_qn] │
└──────────────────┴──────────────────────────┴──────────────────────────────────────┘
    depart   = position du début de la charge depuis l'appui gauche [m]
               (= 0 si la charge commence dès le début de la travée)
    L_qi     = longueur du i-ème tronçon de charge [m]

━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
EXEMPLES
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
# ── Essieu unique 50 kN ─────────────────────────────────────────────
Load(intensity=[50.0], length=[0.0], name="Essieu")

# ── Convoi 6 essieux (tandem + tandem) ──────────────────────────────
Load(
    intensity=[6.0, 12.0, 12.0, 6.0, 12.0, 12.0],  # kN par essieu
    length=[2.25, 4.5, 1.5, 5.0, 4.5, 1.5],         # 1er essieu, puis espacements [m]
    name="Convoi BC",
)

# ── Charge uniforme 12 kN/m sur 4 m, depuis le début ────────────────
Load(intensity=[12.0], length=[0.0, 4.0], name="UDL")

# ── Charge plurielle : 45 kN/m sur 3 m, puis 10 sur 5 m, puis 25 sur 2 m ──
Load(intensity=[45.0, 10.0, 25.0], length=[0.0, 3.0, 5.0, 2.0], name="UDL2")
)";

inline constexpr const char* load_to_dict =
    R"(Convertit en dict Python { 'intensity', 'length', 'name' }.)";
// Key names differ between records: one-dimensional positions use max_position and value, while
// the grid records use i, j, (k) and val.
inline constexpr const char* position1d_to_dict =
    R"(Convertit en dict Python { 'max_position', 'value' }.)";
inline constexpr const char* position2d_to_dict =
    R"(Convertit en dict Python { 'i', 'j', 'val' }.)";
inline constexpr const char* position3d_to_dict =
    R"(Convertit en dict Python { 'i', 'j', 'k', 'val' }.)";
// Combined results add position and addition to the one-dimensional keys, and the
// loading_combined_load_at text below promises the same four keys.
inline constexpr const char* combine_load_position_to_dict =
    R"(Convertit en dict Python { 'max_position', 'position', 'value', 'addition' }.)";

// Describes a record that carries the maximum, its span and section, and a per-load breakdown of
// alpha, value and position.
inline constexpr const char* load_delivery =
    R"(Détail d'une enveloppe de charge : valeur maximale, travée/section concernée, et détail par charge (alpha/valeur/position).)";
inline constexpr const char* load_delivery_to_dict =
    R"(Convertit en dict Python standard (load, span, section, maximum_value, position).)";

// Text of the grouping record, whose fields mirror the beam constructors' inputs (spans, steps, E,
// I) plus the two load lists.
inline constexpr const char* configuration =
    R"(Regroupe spans/steps/E/I/charges. Pratique pour construire les arguments d'un Output/Hyperstatique en une fois.)";
// The read and write sides take different types: reading yields list[dict], while writing takes a
// list of Load.
inline constexpr const char* configuration_point_loads =
    R"(Liste de charges ponctuelles. En lecture : list[dict]. En écriture : accepte une liste de Load.)";
inline constexpr const char* configuration_distrib_loads =
    R"(Liste de charges réparties. En lecture : list[dict]. En écriture : accepte une liste de Load.)";
inline constexpr const char* configuration_to_dict =
    R"(Convertit en dict Python { 'spans', 'steps', 'inertie', 'young_module', 'point_loads', 'distrib_loads' } (point_loads/distrib_loads : liste de dicts).)";

inline constexpr const char* critical_section_result =
    R"(Résultat de Loading.compute_critical_section() : détail de charge (point / réparti / combiné) à la section critique d'une travée.)";
inline constexpr const char* critical_section_result_to_dict =
    R"(Convertit en dict Python { 'point': {...}, 'rect': {...}, 'combined': {...} }.)";

// States that the calculator starts from an influence curve family that is already computed, such
// as Output.BM or Output.SF.
inline constexpr const char* loading =
    R"(Calcul des enveloppes de charge (ponctuelle / répartie / combinée) à partir d'une courbe d'influence (CURVES) déjà calculée — par exemple Output.BM, Output.SF, etc.)";
inline constexpr const char* loading_point_load_inputs =
    R"(Charges ponctuelles fournies au constructeur. En lecture : list[dict]. En écriture : accepte une liste de Load.)";
inline constexpr const char* loading_distrib_load_inputs =
    R"(Charges réparties fournies au constructeur. En lecture : list[dict]. En écriture : accepte une liste de Load.)";
inline constexpr const char* loading_plural =
    R"(Renvoie un dict Python { 'max_position', 'value' }.)";
inline constexpr const char* loading_combined_load_at =
    R"(Renvoie un dict Python { 'max_position', 'position', 'value', 'addition' }.)";
// Its result has the same point, rect and combined layout as the critical-section result's to_dict
// text above.
inline constexpr const char* loading_compute_critical_section =
    R"(Calcule, pour la travée donnée, la section critique et le détail de charge (point/réparti/combiné). Reproduit ce que fait Output.export_load_envelopes() en interne. Renvoie un dict Python { 'point': {...}, 'rect': {...}, 'combined': {...} }.)";

}  // namespace sondravex::doc
