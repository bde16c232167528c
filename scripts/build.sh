#!/usr/bin/env bash
# Configures and builds into build/ (two jobs: the machines have two cores).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The progress lines go; the build's own status is the script's.
cmake --build build -j"${JOBS:-2}" 2>&1 | { grep -Ev '^\[ *[0-9]+%\]|^Consolidate compiler|^Scanning dependencies' || true; }
