#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests. MELVANTO_WERROR=ON makes
# every compiler warning fail the build (CI does; a newer compiler may warn about more).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps --test
build=${MELVANTO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMELVANTO_WERROR="${MELVANTO_WERROR:-OFF}" ${MELVANTO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
