#!/usr/bin/env bash
# Builds the module and the C++ tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ (override with SANITIZE_BUILD_DIR), then runs both test suites under them.
# Any report fails the run: undefined behaviour stops at once, a leak fails the C++ tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
py="$root/.venv/bin/python"

# CMake takes CXXFLAGS and LDFLAGS (for programs, libraries and the module) only
# when it configures a new build folder, so a folder configured otherwise starts again.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q -- "-fsanitize=address,undefined -fno-sanitize-recover" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
CXXFLAGS="$flags" LDFLAGS="$flags" BUILD_DIR="$build" "$root/scripts/build.sh"
export PATH="$root/.venv/bin:$PATH"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
ASAN_OPTIONS="detect_leaks=1" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=1

# The interpreter is not built with the sanitizers: their runtime must come first,
# and the C++ library must be loaded before it starts so that exceptions are
# intercepted. The interpreter keeps objects alive until exit by design, so leak
# detection is off for it (the C++ tests above cover the engine's own memory).
cxx=$(cmake -LA -N "$build" 2>/dev/null | sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p')
preload="$("${cxx:-c++}" -print-file-name=libasan.so):$("${cxx:-c++}" -print-file-name=libstdc++.so.6)"
LD_PRELOAD="$preload" ASAN_OPTIONS="detect_leaks=0" PYTHONPATH="$build${PYTHONPATH:+:$PYTHONPATH}" \
    "$py" -m pytest -q -p no:cacheprovider "$root/tests/python" || status=1
exit $status
