#!/usr/bin/env bash
# Batch commands with their tool jobs side by side (not run by the test
# suite):   bench/batch_jobs.sh [build-folder]        (default: build)
# Eight 60-second 5.1 FLAC files converted to DTS(DVD), the same album as
# WAV to FLAC (FLAC sources would only be copied: they are in form), and
# detection of 200 files, each with LUMAREST_JOBS=1, 2 and 4. Prints the
# wall times, the ratios 2 jobs / 1 job (goal: at most 0.6 on two cores) and
# 4 jobs / 1 job, and the program's processor share while its tools work
# (the interface thread's, goal: under 2%, and the whole program's).
# Each count runs REPEAT times, the counts taking turns, and the shortest
# run of each counts: other work on the machine only ever adds time.
# Environment: FILES (default 8), SECONDS_EACH (default 60), PROBED (default
# 200), REPEAT (default 3).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
DRIVER="$BUILD/bench/bench_convert_batch_jobs"
[ -x "$DRIVER" ] || { echo "build the target bench_convert_batch_jobs first" >&2; exit 1; }
FILES=${FILES:-8}
SECONDS_EACH=${SECONDS_EACH:-60}
PROBED=${PROBED:-200}
REPEAT=${REPEAT:-3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/album" "$WORK/album-wav" "$WORK/many"
for i in $(seq -w 1 "$FILES"); do
  # A different tone per track, so no two outputs are alike.
  ffmpeg -v error -f lavfi -i "sine=frequency=$((200 + 10#$i * 40)):duration=$SECONDS_EACH" \
    -af "aformat=channel_layouts=5.1" -ar 48000 -c:a flac "$WORK/album/$i Track.flac"
  ffmpeg -v error -i "$WORK/album/$i Track.flac" -c:a pcm_s24le "$WORK/album-wav/$i Track.wav"
done
ffmpeg -v error -f lavfi -i "sine=frequency=440:duration=1" -ac 2 -ar 44100 -c:a pcm_s16le "$WORK/one.wav"
for i in $(seq 1 "$PROBED"); do cp "$WORK/one.wav" "$WORK/many/t$i.wav"; done

# run COMMAND FOLDER JOBS: prints "wall interface-cpu program-cpu ok/rows".
run() {
  LUMAREST_JOBS=$3 "$DRIVER" "$1" "$2" "$WORK/run"
}
# The shortest of two result lines.
shorter() { if [ -z "$1" ] || awk -v a="$2" -v b="$1" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then echo "$2"; else echo "$1"; fi; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
for case in "dts album" "flac album-wav" "detect many"; do
  set -- $case
  line1=; line2=; line4=
  for _ in $(seq "$REPEAT"); do
    line1=$(shorter "$line1" "$(run "$1" "$WORK/$2" 1)")
    line2=$(shorter "$line2" "$(run "$1" "$WORK/$2" 2)")
    line4=$(shorter "$line4" "$(run "$1" "$WORK/$2" 4)")
  done
  read -r w1 c1 a1 ok1 <<<"$line1"; read -r w2 c2 a2 ok2 <<<"$line2"; read -r w4 c4 a4 ok4 <<<"$line4"
  echo "$1 ($2: $ok1 rows done with 1 job, $ok2 with 2, $ok4 with 4)"
  echo "  wall: 1 job ${w1} s, 2 jobs ${w2} s, 4 jobs ${w4} s"
  awk -v a="$w1" -v b="$w2" -v c="$w4" 'BEGIN { printf "  ratio 2 jobs / 1 job: %.3f (goal <= 0.6); 4 jobs / 1 job: %.3f\n", b / a, c / a }'
  awk -v w="$w4" -v c="$c4" -v a="$a4" 'BEGIN { printf "  with 4 jobs: interface thread %.2f%% of one core (goal < 2%%), whole program %.2f%%\n", 100 * c / w, 100 * a / w }'
done
