#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole suite once that way. Any sanitizer report,
# from a test or from a tool a test runs, fails the run: reports go to files
# (the tools' output is often captured by the tests) that are listed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build-sanitize
# The tools' FFmpeg is not instrumented (what is checked is our code), so
# the normal build's entry of the machine's FFmpeg cache serves this one.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAREST_SANITIZE=ON \
  -DLUMAREST_BUILD_BENCH=OFF >/dev/null
# The progress lines go; the build's own status is the script's (pipefail).
cmake --build "$build" -j"${JOBS:-2}" 2>&1 |
  { grep -Ev '^\[ *[0-9]+%\]|^Consolidate compiler|^Scanning dependencies|^Automatic MOC|^Packing' || true; }

reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
supp="$PWD/tests/sanitizer"
# intercept_tls_get_addr=0: LeakSanitizer's own tracking of thread-local
# blocks reads a bogus block in some Qt tests (the checker then crashes at
# exit, "Tracer caught signal 11", every time); without it the leak check
# runs, and can only report more, never less.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:exitcode=86:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:exitcode=86"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"

source scripts/test_display.sh :98

status=0
# A failed test runs once more, in case LeakSanitizer's tracer crashes
# anyway while it stops a process's threads at exit (a known, intermittent
# fault of the checker rather than a leak). Real findings still fail the run
# below, since their report files stay whatever the second run does.
ctest --test-dir "$build" --output-on-failure -j2 --timeout 1800 --repeat until-pass:2 || status=1
for f in "$reports"/*; do
  [[ -e $f ]] || continue
  if grep -q "LeakSanitizer has encountered a fatal error" "$f" &&
    ! grep -qE "ERROR: |runtime error|SUMMARY: " "$f"; then
    echo "LeakSanitizer's checker failed, no finding (the test ran again): $(head -1 "$f")"
    rm -f "$f"
  fi
done
if compgen -G "$reports/*" >/dev/null; then
  echo "sanitizer reports:"
  for f in "$reports"/*; do
    echo "== $f"
    head -60 "$f"
  done
  status=1
fi
exit $status
