#!/usr/bin/env bash
# Imaging a DVD-Audio disc of 12 MLP tracks, 60 minutes in all (not run by
# the test suite):
#   bench/dvd_audio_image.sh [build-folder]        (default: build)
# 1. The discWelder CHROME stand-in's command-line mode writes the image.
# 2. The same bytes by hand: the MLP tracks copied with cp into a folder
#    and imaged by genisoimage -udf (no packing, no information files).
# Prints both wall times, the ratio stand-in / by hand (goal: at most 1.2)
# and the stand-in's peak resident memory (goal: under 200 MB). The
# stand-in's image also holds the VIDEO_TS zone, whose titles encode every
# track to AC3 (most of its time); cp has nothing of the kind to do.
# Environment: MINUTES (default 60), TRACKS (default 12).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/support/disc_fixture.sh"

disc="$WORK/Bench Disc"
make_bench_disc "$disc" mlp "Bench Disc.wld" -sample_fmt s32 -c:a mlp -strict -2 -f mlp

# 1. The stand-in.
start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$WORK/rss" "$BUILD/authoring-bin/discWelderCHROMEII.exe" \
  "$disc/Bench Disc.wld" --image "$WORK/standin.iso" 2>"$WORK/standin.log" || {
  cat "$WORK/standin.log"; exit 1; }
standin=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
standin_bytes=$(stat -c %s "$WORK/standin.iso")
rm -f "$WORK/standin.iso"
sync

# 2. By hand: the same audio bytes copied, then imaged.
hand="$WORK/hand"
start=$(date +%s.%N)
mkdir -p "$hand/AUDIO_TS" "$hand/VIDEO_TS"
cp "$disc"/曲目/*.mlp "$hand/AUDIO_TS/"
genisoimage -quiet -udf -V BENCH_DISC -o "$WORK/hand.iso" "$hand" 2>/dev/null
byhand=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
hand_bytes=$(stat -c %s "$WORK/hand.iso")

echo "disc: $TRACKS tracks, $MINUTES minutes of 5.1 MLP ($(du -sh "$disc/曲目" | cut -f1)); images: stand-in $(( standin_bytes >> 20 )) MB, by hand $(( hand_bytes >> 20 )) MB"
echo "stand-in: ${standin} s, peak memory $(( $(cat "$WORK/rss") / 1024 )) MB (goal < 200 MB)"
echo "by hand:  ${byhand} s"
awk -v a="$standin" -v b="$byhand" 'BEGIN { printf "ratio stand-in / by hand: %.3f (goal <= 1.2)\n", a / b }'
