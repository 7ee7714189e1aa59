#!/usr/bin/env bash
# Builds the module, then runs the main job of examples/example.py: the
# three-span beam with its moving loads, exported into the folder given as the
# first argument (default: sondravex-example in the temporary folder).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="${1:-${TMPDIR:-/tmp}/sondravex-example}"
# Set-up and build progress go to standard error: the job's own output stays clean.
"$root/scripts/build.sh" >&2
PYTHONPATH="$root/build${PYTHONPATH:+:$PYTHONPATH}" \
    "$root/.venv/bin/python" "$root/examples/example.py" "$out"
