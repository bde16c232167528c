#!/usr/bin/env bash
# Imaging a DVD-Audio disc of 12 MLP tracks, 60 minutes in all (not run by
# the test suite):
#   bench/dvd_audio_image.sh [build-folder]        (default: build)
# 1. The discWelder CHROME stand-in's command-line mode writes the image:
#    the audio zone and the DVD-Video zone, whose titles encode every track
#    to AC3 (most of its time; cp has nothing of the kind to do).
# 2. The same image without its DVD-Video zone (bench_authoring_audio_zone_image):
#    the audio zone alone, the work cp and genisoimage compare with.
# 3. The same bytes by hand: the MLP tracks copied with cp into a folder
#    and imaged by genisoimage -udf (no packing, no information files).
# Prints the three wall times, the ratios of 1 and 2 to 3 (goal for the
# audio zone: at most 1.2) and the peak resident memory of 1 and 2 (goal:
# under 200 MB).
# Environment: MINUTES (default 60), TRACKS (default 12), LUMAREST_JOBS
# (titles encoded at once; default: the cores).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/support/disc_fixture.sh"

disc="$WORK/Bench Disc"
make_bench_disc "$disc" mlp "Bench Disc.wld" -sample_fmt s32 -c:a mlp -strict -2 -f mlp

#   timed NAME COMMAND...: runs COMMAND, sets $NAME to its wall time (s)
#   and ${NAME}_rss to its peak memory (MB); its image goes once measured.
timed() {
  local name=$1 start
  shift
  sync
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$WORK/rss" "$@" 2>"$WORK/$name.log" || { cat "$WORK/$name.log"; exit 1; }
  printf -v "$name" "%.2f" "$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')"
  printf -v "${name}_rss" "%d" $(( $(tail -n 1 "$WORK/rss") / 1024 ))
}

# 1 and 2. The stand-in, with and without the DVD-Video zone.
timed full "$BUILD/authoring-bin/discWelderCHROMEII.exe" "$disc/Bench Disc.wld" --image "$WORK/full.iso"
full_bytes=$(stat -c %s "$WORK/full.iso")
rm -f "$WORK/full.iso"
timed zone "$BUILD/bench/bench_authoring_audio_zone_image" "$disc/Bench Disc.wld" "$WORK/zone.iso"
zone_bytes=$(stat -c %s "$WORK/zone.iso")
rm -f "$WORK/zone.iso"

# 3. By hand: the same audio bytes copied, then imaged.
hand="$WORK/hand"
by_hand() {
  mkdir -p "$hand/AUDIO_TS" "$hand/VIDEO_TS"
  cp "$disc"/曲目/*.mlp "$hand/AUDIO_TS/"
  genisoimage -quiet -udf -V BENCH_DISC -o "$WORK/hand.iso" "$hand"
}
export -f by_hand
export disc hand WORK
timed byhand bash -c by_hand
hand_bytes=$(stat -c %s "$WORK/hand.iso")

echo "disc: $TRACKS tracks, $MINUTES minutes of 5.1 MLP ($(du -sh "$disc/曲目" | cut -f1)); images: full $(( full_bytes >> 20 )) MB, audio zone $(( zone_bytes >> 20 )) MB, by hand $(( hand_bytes >> 20 )) MB"
echo "full image (both zones): ${full} s, peak memory ${full_rss} MB (goal < 200 MB)"
echo "audio zone alone:        ${zone} s, peak memory ${zone_rss} MB (goal < 200 MB)"
echo "cp + genisoimage:        ${byhand} s"
awk -v a="$zone" -v f="$full" -v b="$byhand" 'BEGIN {
  printf "ratio audio zone / by hand: %.3f (goal <= 1.2)\n", a / b
  printf "ratio full image / by hand: %.3f\n", f / b }'
