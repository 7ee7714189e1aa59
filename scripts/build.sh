#!/usr/bin/env bash
# Configures and builds the engine, the extension module and the C++ tests into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build="${BUILD_DIR:-$root/build}"
py="$root/.venv/bin/python"
export PATH="$root/.venv/bin:$PATH"
cmake -S "$root" -B "$build" -G Ninja \
    -DPython_EXECUTABLE="$py" \
    -Dpybind11_DIR="$("$py" -m pybind11 --cmakedir)" >/dev/null
cmake --build "$build" -j "$(nproc)"
