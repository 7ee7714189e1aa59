#!/usr/bin/env bash
# Installs what the side-by-side benchmark bench/vs_pycba.py needs and nothing
# else: the peer solver pycba and numpy, into the project's .venv. Neither is
# a dependency of the module or of its tests. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
py="$root/.venv/bin/python"
if [ ! -x "$py" ]; then
    "$root/scripts/setup.sh"
fi
if ! "$py" -c 'import numpy, pycba' 2>/dev/null; then
    "$py" -m pip install --quiet 'pycba==1.0.1' numpy
fi
"$py" -c 'import numpy, pycba; print("bench set-up: numpy", numpy.__version__, "and pycba", getattr(pycba, "__version__", "?"), "ready")'
