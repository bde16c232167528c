#!/usr/bin/env bash
# Whole-process time of a stream report (not run by the test suite).
#
#   bench/tool_start.sh [tools-folder]        (default: build/tools-bin)
#
# eac3to.exe reporting a 5-second WAV, FLAC, AC3 and DTS file, beside
# ffprobe on the same files in the same run. Goals: median under 10 ms per
# report, and at most a tenth of ffprobe's. Also the tool started with no
# argument (the process-start floor it can reach) and the size of the
# program the tools share.
#
# Environment: RUNS (default 41).
set -euo pipefail

TOOLS=$(cd "${1:-build/tools-bin}" && pwd)
RUNS=${RUNS:-41}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FF=(ffmpeg -nostdin -v error -y)

# Median wall time of RUNS runs of a command, in milliseconds. Failing is
# allowed (a tool without arguments exits 1); the time is what counts.
median_ms() {
  local times=() t0 t1
  for _ in $(seq "$RUNS"); do
    t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    t1=$EPOCHREALTIME
    times+=("$(awk "BEGIN { printf \"%.3f\", ($t1 - $t0) * 1000 }")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

SINE="sine=frequency=440:sample_rate=48000:duration=5"
"${FF[@]}" -f lavfi -i "$SINE" -ac 2 -c:a pcm_s16le "$WORK/a.wav"
"${FF[@]}" -f lavfi -i "$SINE" -ac 2 -c:a flac "$WORK/a.flac"
"${FF[@]}" -f lavfi -i "$SINE" -ac 6 -c:a ac3 -b:a 448k "$WORK/a.ac3"
"${FF[@]}" -f lavfi -i "$SINE" -ac 6 -c:a dca -strict -2 "$WORK/a.dts"

printf '%-8s %-52s %10s %12s %8s\n' file report "ours (ms)" "ffprobe (ms)" ratio
worst=0 worst_ratio=0
for f in a.wav a.flac a.ac3 a.dts; do
  report=$("$TOOLS/eac3to.exe" "$WORK/$f")
  ours=$(median_ms "$TOOLS/eac3to.exe" "$WORK/$f")
  theirs=$(median_ms ffprobe -v error -show_format -show_streams "$WORK/$f")
  ratio=$(awk "BEGIN { printf \"%.3f\", $ours / $theirs }")
  printf '%-8s %-52s %10.2f %12.2f %8s\n' "$f" "$report" "$ours" "$theirs" "$ratio"
  worst=$(awk "BEGIN { print ($ours > $worst) ? $ours : $worst }")
  worst_ratio=$(awk "BEGIN { print ($ratio > $worst_ratio) ? $ratio : $worst_ratio }")
done
printf '%-8s %-52s %10.2f\n' "-" "(no argument: start and exit)" "$(median_ms "$TOOLS/eac3to.exe")"
echo
awk "BEGIN { exit !($worst < 10) }" && verdict=met || verdict=MISSED
echo "slowest median report: ${worst} ms (goal: under 10 ms) - $verdict"
awk "BEGIN { exit !($worst_ratio <= 0.1) }" && verdict=met || verdict=MISSED
echo "highest ratio to ffprobe: ${worst_ratio} (goal: at most 0.1) - $verdict"

program=$(readlink -f "$TOOLS/eac3to.exe")
echo
echo "shared tool program: $(basename "$program"), $(stat -c %s "$program") bytes;" \
  "shared libraries loaded: $(ldd "$program" | grep -c '=>')"
