#!/usr/bin/env bash
# Builds everything, then runs the C++ tests (ctest) and the Python tests (pytest).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
export PATH="$root/.venv/bin:$PATH"
status=0
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)" || status=1
PYTHONPATH="$root/build${PYTHONPATH:+:$PYTHONPATH}" \
    "$root/.venv/bin/python" -m pytest -q "$root/tests/python" || status=1
exit $status
