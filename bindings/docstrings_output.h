/*
 * Holds the help texts of the export-path registry, the load-envelope record and the main results
 * class, along with their method texts. The results texts set an order of calls for users: build,
 * compute in memory, register loads with set_loads, then compute_load_envelopes. Nothing is
 * written to disk except by explicit export calls.
 */
#pragma once
// Docstrings of the results classes: the export folder tree, the load envelope
// record and the results object, kept apart from the binding code.

namespace sondravex::doc {

// Sends readers to the native path registry for the folder tree instead of repeating it here.
inline constexpr const char* project_paths =
    R"(Registre centralisé des chemins d'export (voir arborescence dans Sondravex/io/ProjectPaths).)";
// Makes clear that the folders are created only when this method is called, not when the registry
// is built.
inline constexpr const char* project_paths_create_all =
    R"(Crée sur disque tous les sous-dossiers d'export (appel explicite).)";
inline constexpr const char* project_paths_to_dict =
    R"(Convertit en dict Python avec tous les chemins (root, input, influence_lines, …).)";

// Tells users that the envelope properties of the results class already return dicts, which leaves
// this record for advanced use.
inline constexpr const char* load_envelope =
    R"(Une enveloppe de charge récoltée par Output : les 3 résultats produits par Loading (ponctuelle / répartie / combinée).

Note : côté Python, Output.*_envelope renvoie déjà un dict directement manipulable (voir Output) — cette classe reste disponible pour un usage avancé, mais n'est plus le type de retour par défaut.)";
// Each of the three nested values is itself a dict, one per load kind.
inline constexpr const char* load_envelope_to_dict =
    R"(Convertit en dict Python standard (point_load, rectangular_load, combined_load), chacun lui-même un dict.)";

inline constexpr const char* output =
    R"(Point d'entrée principal : calcule (en mémoire) et exporte (sur demande explicite) les résultats d'une poutre continue.

Exemple :
    out = Korvimane.Sondravex.Output(E=[210e9]*3, I=[1e-6]*3, L=[20,25,20], steps=1.0, root="/tmp/out")
    out.compute()                 # calcul en mémoire uniquement
    out.BM, out.SF, out.X, ...    # résultats directement exploitables
    out.set_loads(point_loads, distrib_loads)
    out.export_all()              # écrit le JSON (optionnel))";

// Repeats the Load layouts for set_loads and ends with a full call sequence. The udl2 load there
// covers 3 + 5 + 2 = 10 m; its length list has four entries for three intensities because the
// first entry is the start offset. The text starts and ends with a line break, so help output
// begins on its own line.
inline constexpr const char* output_set_loads = R"(
Enregistre les charges mobiles à appliquer sur la poutre pour le calcul
des enveloppes (compute_load_envelopes).

Doit être appelé AVANT compute_load_envelopes().

━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
PARAMÈTRES
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
point_loads : list[Load]
    Liste de charges ponctuelles (ou convois multi-essieux).
    Chaque Load décrit UN convoi :
      • intensity : list[float]   force de chaque essieu [kN]
      • length    : list[float]   position du premier essieu, puis distance
                                  entre essieux consécutifs [m]
                                  (len(length) == len(intensity),
                                  toutes les valeurs sont utilisées)
      • name      : str           étiquette libre (ex. "Camion A")

    Règles de format :
    ┌─────────────────┬───────────────────┬─────────────────────┐
    │ Essieu unique   │ intensity=[P]     │ length=[xP]         │
    │ 2 essieux (P,Q) │ intensity=[P, Q]  │ length=[xP, xQ]     │
    │ 3 essieux       │ intensity=[P,Q,R] │ length=[xP, xQ, xR] │
    └─────────────────┴───────────────────┴─────────────────────┘
    xP = distance entre le debut de travee et le premier essieu
    xQ = distance entre le premier essieu et le deuxième essieu
    xR = distance entre le deuxième essieu et le troisième essieu

distrib_loads : list[Load]
    Liste de charges réparties (tronçons uniformes mobiles).
    Chaque Load décrit UNE charge répartie :
      • intensity : list[float]   intensité de chaque tronçon [kN/m]
                                  (len == n tronçons ; un seul → charge uniforme)
      • length    : list[float]   [offset_début, L_1, ..., L_n] [m]
                                  (len == n + 1 : le départ, puis la longueur
                                  de chaque tronçon)
      • name      : str           étiquette libre (ex. "UDL")

    Règles de format :
    ┌─────────────────┬─────────────────────────────┬────────────────────────────────────────────────────┐
    │ Uniforme        │ intensity=[q]               │ length=[PositionDepart = 0, L_q]                   │
    │ UniformePluriel │ intensity=[q1, q2, q3...qn] │ length=[PositionDepart = 0, L_q1, L_q2, ..., L_qn] │
    └─────────────────┴─────────────────────────────┴────────────────────────────────────────────────────┘
    NB : Si le q commence de debut ==> PositionDepart = 0
      
            
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
EXEMPLES
━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━
# ── Essieu unique de 50 kN ──────────────────────────────────────
camion = sdvx.Load(intensity=[50.0], length=[0.0], name="Essieu")

# ── Convoi 6 essieux : 6 + 12 + 12 + 6 + 12 + 12 kN, 1er essieu à 2.25 m, puis espacés de 4.5 + 1.5 + 5 + 4.5 + 1.5 m ───
convoi = sdvx.Load(
    intensity=[6.0, 12.0, 12.0, 6.0, 12.0, 12.0],
    length=[2.25, 4.5, 1.5, 5.0, 4.5, 1.5],  # premier essieu, puis espacements
    name="Convoi BC",
)

# ── Charge uniforme 12 kN/m sur 4 m ─────────────────────────────
udl = sdvx.Load(intensity=[12.0], length=[0.0, 4.0], name="UDL")

# ── Charge UniformePluriel 45 10 25  kN/m sur 3 + 5 + 2 = 10 m ───
udl2 = sdvx.Load(intensity=[45.0, 10.0, 25.0], length=[0.0, 3.0, 5.0, 2.0], name="UDL2")

out.set_loads(
    point_loads=[camion, convoi],
    distrib_loads=[udl, udl2],
)
out.compute_load_envelopes()
)";

// Goes with the set_loads text: envelopes need the loads registered first, and this step keeps its
// results in memory only.
inline constexpr const char* output_compute_load_envelopes =
    R"(Calcule (Loading fait tout le travail) et récolte les enveloppes de charge dans bending_moment_general_envelope, bending_moment_critical_envelope, etc. Aucune écriture disque. Nécessite set_loads() au préalable.)";

}  // namespace sondravex::doc
