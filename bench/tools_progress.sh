#!/usr/bin/env bash
# What the tools' progress lines cost them (not run by the test suite).
#
#   bench/tools_progress.sh [tools-folder]        (default: build/tools-bin)
#
# Each conversion of a 60-second 5.1 file (its stereo fold for mac), run
# alternately with progress lines and with them silenced
# (LUMAREST_PROGRESS=off); best of RUNS each.
# Goal: no measurable difference (the ratio with/without stays within the
# run-to-run noise, about 1.00 +- 0.03).
#
# Environment: RUNS (default 5), SECONDS_LONG (default 60).
set -euo pipefail

TOOLS=$(cd "${1:-build/tools-bin}" && pwd)
RUNS=${RUNS:-5}
LEN=${SECONDS_LONG:-60}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

echo "Making a ${LEN}-second 5.1 16-bit source..."
SRC="$WORK/src51.wav"
ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:duration=${LEN}" \
  -af aformat=channel_layouts=5.1 -ar 48000 -c:a pcm_s16le "$SRC"

# run_pair NAME OUT ARGS...: alternates the two forms so that a busy
# machine slows both alike.
run_pair() {
  local name=$1 out=$2
  shift 2
  local with="" without="" t0 t1 d
  for _ in $(seq "$RUNS"); do
    for mode in on off; do
      rm -f "$WORK/$out"
      t0=$EPOCHREALTIME
      if [[ $mode == on ]]; then
        "$@" >/dev/null 2>&1
      else
        LUMAREST_PROGRESS=off "$@" >/dev/null 2>&1
      fi
      t1=$EPOCHREALTIME
      d=$(calc "$t1 - $t0")
      if [[ $mode == on ]]; then
        if [[ -z $with ]] || (($(calc "$d < $with ? 1 : 0" | cut -d. -f1))); then with=$d; fi
      else
        if [[ -z $without ]] || (($(calc "$d < $without ? 1 : 0" | cut -d. -f1))); then without=$d; fi
      fi
    done
  done
  printf '%-22s with %8.3f s   without %8.3f s   ratio %.3f\n' "$name" "$with" "$without" \
    "$(calc "$with / $without")"
}

run_pair "eac3to -> flac" o.flac "$TOOLS/eac3to.exe" "$SRC" "$WORK/o.flac"
run_pair "eac3to -> m4a" o.m4a "$TOOLS/eac3to.exe" "$SRC" "$WORK/o.m4a"
run_pair "eac3to -> ac3" o.ac3 "$TOOLS/eac3to.exe" "$SRC" "$WORK/o.ac3" -448
# Monkey's Audio holds mono or stereo only.
SRC20="$WORK/src20.wav"
ffmpeg -nostdin -v error -y -i "$SRC" -ac 2 -c:a pcm_s16le "$SRC20"
run_pair "mac -c2000" o.ape "$TOOLS/mac.exe" "$SRC20" "$WORK/o.ape" -c2000
