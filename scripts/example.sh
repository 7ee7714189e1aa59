#!/usr/bin/env bash
# Builds the module, then runs the example script.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
PYTHONPATH="$root/build${PYTHONPATH:+:$PYTHONPATH}" \
    "$root/.venv/bin/python" "$root/examples/example.py" "$@"
