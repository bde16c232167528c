#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a
# given time (seconds, default 60), one after the other:
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets: wav_report dts_in_wav eac3to_report tranzcode_report packed_record
# track_title authoring_project design_file. Each keeps a working corpus in build-fuzz/fuzz/corpus/<target>
# that grows from the seeds; findings land in build-fuzz/fuzz/findings/.
# Exit status 1 when a target found a crash, a hang or an out-of-memory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(wav_report dts_in_wav eac3to_report tranzcode_report packed_record track_title
    authoring_project design_file)
fi

build=build-fuzz
# What is fuzzed is our code; FFmpeg is not instrumented either way, so the
# targets take the machine's shared one rather than a second FFmpeg build.
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAREST_FUZZ=ON \
  -DLUMAREST_BUILD_TESTS=OFF -DLUMAREST_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DLUMAREST_TOOLS_FFMPEG=SYSTEM >/dev/null
# The progress lines go; the build's own status is the script's (pipefail).
cmake --build "$build" -j"${JOBS:-2}" --target fuzz_targets 2>&1 |
  { grep -Ev '^\[ *[0-9]+%\]|^Consolidate compiler|^Scanning dependencies' || true; }

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Inputs up to 1 MiB, except where a size beyond 64 KiB reaches no new code
# and only slows each run: the DTS finder's inputs (a sync word and one
# frame) and the packed record (zlib over the whole input, every run).
max_len_of() {
  case $1 in
    dts_in_wav | packed_record) echo 65536 ;;
    *) echo 1048576 ;;
  esac
}
failed=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$t"
  findings="$build/fuzz/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz/$t.log"
  echo "fuzz_$t: ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len_of "$t")" -print_final_stats=1 -artifact_prefix="$findings/" \
      "$corpus" "$build/fuzz/seeds/$t" >"$log" 2>&1; then
    echo "fuzz_$t: FINDING (see $log and $findings/)"
    failed=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed "s/^/  /" || true
done
exit $failed
