#!/usr/bin/env bash
# Builds the Debian package build/package/lumarest_<version>-1_<arch>.deb
# with CPack: the program, its stand-ins, desktop entry, icon and metainfo,
# installed under /usr. Only what the package holds is built (no tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-2}" --target lumarest_package_parts 2>&1 |
  { grep -Ev '^\[ *[0-9]+%\]|^Consolidate compiler|^Scanning dependencies' || true; }
rm -f build/package/lumarest_*.deb
cpack --config build/CPackConfig.cmake -B build/package >build/package.log 2>&1 ||
  { cat build/package.log >&2; exit 1; }
ls "$(pwd)"/build/package/lumarest_*.deb
