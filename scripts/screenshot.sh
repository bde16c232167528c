#!/usr/bin/env bash
# Renders the main window offscreen (empty, and with rows and the progress
# panel) into build/tests/main_window.png and main_window_busy.png, and the
# disc window into build/tests/disc_window.png (and with its picture canvas
# shown, disc_window_picture_canvas.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-2}" --target test_app >/dev/null
cd build/tests
QT_QPA_PLATFORM=offscreen ./test_app --gtest_filter='Screenshot.*' >/dev/null
echo "$(pwd)/main_window.png"
echo "$(pwd)/main_window_busy.png"
echo "$(pwd)/disc_window.png"
echo "$(pwd)/disc_window_picture_canvas.png"
