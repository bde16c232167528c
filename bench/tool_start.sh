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

# Median wall time of RUNS runs of a command, and median processor time
# (user + system: the figure to trust on a busy shared machine), in ms.
# Failing is allowed (a tool without arguments exits 1); the time is what
# counts. Prints "wall cpu".
median_ms() {
  local out=$WORK/times TIMEFORMAT='%3R %3U %3S'
  : >"$out"
  for _ in $(seq "$RUNS"); do
    { time "$@" >/dev/null 2>&1; } 2>>"$out" || true
  done
  median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'; }
  echo "$(awk '{ print $1 * 1000 }' "$out" | median) $(awk '{ print ($2 + $3) * 1000 }' "$out" | median)"
}

SINE="sine=frequency=440:sample_rate=48000:duration=5"
"${FF[@]}" -f lavfi -i "$SINE" -ac 2 -c:a pcm_s16le "$WORK/a.wav"
"${FF[@]}" -f lavfi -i "$SINE" -ac 2 -c:a flac "$WORK/a.flac"
"${FF[@]}" -f lavfi -i "$SINE" -ac 6 -c:a ac3 -b:a 448k "$WORK/a.ac3"
"${FF[@]}" -f lavfi -i "$SINE" -ac 6 -c:a dca -strict -2 "$WORK/a.dts"

printf '%-8s %-52s %16s %16s %8s\n' file report "ours wall/cpu" "ffprobe wall/cpu" ratio
worst=0 worst_ratio=0
for f in a.wav a.flac a.ac3 a.dts; do
  report=$("$TOOLS/eac3to.exe" "$WORK/$f")
  read -r ours ours_cpu < <(median_ms "$TOOLS/eac3to.exe" "$WORK/$f")
  read -r theirs theirs_cpu < <(median_ms ffprobe -v error -show_format -show_streams "$WORK/$f")
  ratio=$(awk "BEGIN { printf \"%.3f\", $ours / $theirs }")
  printf '%-8s %-52s %16s %16s %8s\n' "$f" "$report" "$ours / $ours_cpu" "$theirs / $theirs_cpu" "$ratio"
  worst=$(awk "BEGIN { print ($ours > $worst) ? $ours : $worst }")
  worst_ratio=$(awk "BEGIN { print ($ratio > $worst_ratio) ? $ratio : $worst_ratio }")
done
read -r floor floor_cpu < <(median_ms "$TOOLS/eac3to.exe")
printf '%-8s %-52s %16s\n' "-" "(no argument: start and exit)" "$floor / $floor_cpu"
# What starting any program costs measured this way (the shell's fork and
# exec included): the part of every figure above that is not the tool's.
read -r none none_cpu < <(median_ms /bin/true)
printf '%-8s %-52s %16s\n' "-" "(/bin/true: the cost of any start)" "$none / $none_cpu"
echo
echo "(milliseconds, median of $RUNS; ratio of wall times)"
awk "BEGIN { exit !($worst < 10) }" && verdict=met || verdict=MISSED
echo "slowest median report: ${worst} ms (goal: under 10 ms) - $verdict"
awk "BEGIN { exit !($worst_ratio <= 0.1) }" && verdict=met || verdict=MISSED
echo "highest ratio to ffprobe: ${worst_ratio} (goal: at most 0.1) - $verdict"

program=$(readlink -f "$TOOLS/eac3to.exe")
echo
echo "shared tool program: $(basename "$program"), $(stat -c %s "$program") bytes;" \
  "shared libraries loaded: $(ldd "$program" | grep -c '=>')"
