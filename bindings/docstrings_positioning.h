#pragma once
// Docstrings of the load-positioning class, kept apart from the binding code.

namespace sondravex::doc {

inline constexpr const char* update_positions =
    "Reconstruit les positions physiques des charges à partir des enveloppes déjà exportées en JSON "
    "(04_Load_Envelopes/).";
inline constexpr const char* update_positions_write_all = "Écrit 05_Load_Positioning/ sur disque (appel explicite).";
inline constexpr const char* update_positions_run = "Raccourci historique : compute() + write_all().";

}  // namespace sondravex::doc
