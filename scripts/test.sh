#!/usr/bin/env bash
# Builds everything, then runs the C++ tests (ctest) and the Python tests (pytest).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
export PATH="$root/.venv/bin:$PATH"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=1
PYTHONPATH="$build${PYTHONPATH:+:$PYTHONPATH}" \
    "$root/.venv/bin/python" -m pytest -q "$root/tests/python" || status=1
exit $status
