/*
 * Keeps the help texts of the extension module and its two beam classes as constant C strings,
 * which the module init and the beam registrations pass to pybind11.
 */
#pragma once
// Docstrings of the module and of its beam classes, kept apart from the binding code.

namespace sondravex::doc {

// Assigned to m.doc() first in the module init; it tells users to import the public package
// instead of this module.
inline constexpr const char* module_doc =
    R"(Korvimane.Sondravex._Sondravex — extension compilée (pybind11) du sous-module Sondravex de Korvimane, librairie de calcul de poutres continues / isostatiques.

Détail d'implémentation privé : n'importez pas ce module directement, utilisez `import Korvimane.Sondravex` (voir python/Korvimane/Sondravex/__init__ pour l'API publique, sur le modèle de numpy).

Types non exposés (détails d'implémentation interne, sans intérêt côté Python) : les fonctions libres de parsing texte (LoadParser, parseVector, ...) — utilisez des dict/list Python à la place.)";

inline constexpr const char* isostatique =
    R"(Poutre isostatique simple (une seule travée). Contrairement à Hyperstatique/Output, E/I/L/steps sont copiés par valeur : aucun piège de durée de vie ici.)";

inline constexpr const char* hyperstatique =
    R"(Poutre continue hyperstatique (plusieurs travées). E/I/L sont copiés à la construction (voir note de durée de vie en tête de bindings) — le comportement observable est identique à celui de la classe native sous-jacente.)";

}  // namespace sondravex::doc
