#!/usr/bin/env bash
# Installs what is missing, builds, starts an X server for the tests that need
# one and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

source scripts/test_display.sh :97

ctest --test-dir build --output-on-failure -j2 --timeout 900
