#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The SurCode stand-ins go where the program looks for installed encoders.
bash scripts/install_surcode.sh
# The authoring stand-ins go where the program looks for DVD-lab PRO and
# discWelder CHROME.
bash scripts/install_authoring.sh
# Run from its build folder, the program keeps its own files (settings, skin)
# beside itself, in build/.
cd build
exec ./lumarest
