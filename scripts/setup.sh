#!/usr/bin/env bash
# Installs what a fresh machine lacks to build and test the project; safe to run again.
#   - Debian packages: g++, nlohmann-json3-dev, libgtest-dev
#   - .venv made with CPython 3.12, holding pybind11 3.x, pytest, cmake and ninja
# Override the interpreter with PYTHON=/path/to/python3.12.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
venv="$root/.venv"

say() { printf 'setup: %s\n' "$*"; }

# --- Debian packages -------------------------------------------------------
apt_pkgs=(g++ nlohmann-json3-dev libgtest-dev)
missing=()
for p in "${apt_pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing Debian packages: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# --- CPython 3.12 --------------------------------------------------------
is_312() { "$1" -c 'import sys; sys.exit(0 if sys.version_info[:2] == (3, 12) else 1)' 2>/dev/null; }

find_python() {
    if [ -n "${PYTHON:-}" ]; then
        is_312 "$PYTHON" && { echo "$PYTHON"; return; }
        say "PYTHON=$PYTHON is not a CPython 3.12 interpreter" >&2
        return 1
    fi
    local cand
    for cand in python3.12 python3 python; do
        if command -v "$cand" >/dev/null && is_312 "$(command -v "$cand")"; then
            command -v "$cand"; return
        fi
    done
    # pyenv installs, whether or not pyenv itself is on PATH; newest 3.12 first.
    local pyenv_root="${PYENV_ROOT:-$HOME/.pyenv}"
    command -v pyenv >/dev/null && pyenv_root=$(pyenv root)
    for cand in $(ls -d "$pyenv_root"/versions/3.12* 2>/dev/null | sort -t. -k3,3n -r); do
        cand="$cand/bin/python3.12"
        [ -x "$cand" ] && is_312 "$cand" && { echo "$cand"; return; }
    done
    say "no CPython 3.12 found (looked at \$PYTHON, python3.12/python3/python on PATH and pyenv versions); install one or set PYTHON" >&2
    return 1
}

if [ ! -x "$venv/bin/python" ] || ! is_312 "$venv/bin/python"; then
    py=$(find_python)
    say "creating $venv with $py"
    rm -rf "$venv"
    "$py" -m venv "$venv"
fi

# --- Python packages -------------------------------------------------------
if ! "$venv/bin/python" - <<'PY' 2>/dev/null
import importlib.metadata as md, sys
need = {"pybind11": "3.", "pytest": "", "cmake": "", "ninja": ""}
for name, prefix in need.items():
    if not md.version(name).startswith(prefix):
        sys.exit(1)
PY
then
    say "installing Python packages into $venv"
    "$venv/bin/python" -m pip install -q --disable-pip-version-check "pybind11>=3,<4" pytest cmake ninja
fi
