#!/usr/bin/env bash
# Installs what is missing, builds, starts an X server for the tests that need
# one and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

# Widget tests run offscreen; window-automation tests talk to this X server.
display="${LUMAREST_TEST_DISPLAY:-:97}"  # another number where that one is taken
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
fi
export DISPLAY="$display"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build --output-on-failure -j2 --timeout 900
