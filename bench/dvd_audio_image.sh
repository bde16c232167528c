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
# 4. The check every made image gets before it takes its name, on the
#    image of 2 (bench_authoring_audio_zone_image --check): every track read
#    back from its sectors, decoded by FFmpeg and compared with its source.
#    It is part of 1 and not of 2: a check, not the writing cp is compared
#    with; its own figure says what it adds.
# Prints the four wall times (2, 3 and 4: the shortest of five runs), the
# ratios of 1 and 2 to 3 (goal for the audio zone: at most 1.2) and of 4 to
# 2, and the peak resident memory of 1, 2 and 4 (goal: under 200 MB).
# Environment: MINUTES (default 60), TRACKS (default 12), LUMAREST_JOBS
# (titles encoded at once; default: the cores).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/support/disc_fixture.sh"

disc="$WORK/Bench Disc"
make_bench_disc "$disc" mlp "Bench Disc.wld" -sample_fmt s32 -c:a mlp -strict -2 -f mlp

#   timed NAME RUNS LEFT COMMAND...: runs COMMAND RUNS times, each after
#   removing LEFT (what the run before wrote), sets $NAME to its shortest
#   wall time (s) and ${NAME}_rss to its peak memory (MB) in that run. The
#   short runs are repeated: a single one swings with the page cache.
timed() {
  local name=$1 runs=$2 left=$3 start best="" rss=0 run took
  shift 3
  for ((run = 0; run < runs; run++)); do
    rm -rf "$left"
    sync
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$WORK/rss" "$@" 2>"$WORK/$name.log" || { cat "$WORK/$name.log"; exit 1; }
    took=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
    if [[ -z $best ]] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$took
      rss=$(( $(tail -n 1 "$WORK/rss") / 1024 ))
    fi
  done
  printf -v "$name" "%.2f" "$best"
  printf -v "${name}_rss" "%d" "$rss"
}

# 1 and 2. The stand-in, with and without the DVD-Video zone.
timed full 1 "$WORK/full.iso" "$BUILD/authoring-bin/discWelderCHROMEII.exe" "$disc/Bench Disc.wld" --image "$WORK/full.iso"
full_bytes=$(stat -c %s "$WORK/full.iso")
rm -f "$WORK/full.iso"
timed zone 5 "$WORK/zone.iso" "$BUILD/bench/bench_authoring_audio_zone_image" "$disc/Bench Disc.wld" "$WORK/zone.iso"
zone_bytes=$(stat -c %s "$WORK/zone.iso")
timed check 5 "" "$BUILD/bench/bench_authoring_audio_zone_image" --check "$disc/Bench Disc.wld" "$WORK/zone.iso"
rm -f "$WORK/zone.iso"

# 3. By hand: the same audio bytes copied, then imaged.
handwork="$WORK/handwork"
by_hand() {
  mkdir -p "$handwork/disc/AUDIO_TS" "$handwork/disc/VIDEO_TS"
  cp "$disc"/曲目/*.mlp "$handwork/disc/AUDIO_TS/"
  genisoimage -quiet -udf -V BENCH_DISC -o "$handwork/hand.iso" "$handwork/disc"
}
export -f by_hand
export disc handwork
timed byhand 5 "$handwork" bash -c by_hand
hand_bytes=$(stat -c %s "$handwork/hand.iso")

echo "disc: $TRACKS tracks, $MINUTES minutes of 5.1 MLP ($(du -sh "$disc/曲目" | cut -f1)); images: full $(( full_bytes >> 20 )) MB, audio zone $(( zone_bytes >> 20 )) MB, by hand $(( hand_bytes >> 20 )) MB"
echo "full image (both zones): ${full} s, peak memory ${full_rss} MB (goal < 200 MB)"
echo "audio zone alone:        ${zone} s, peak memory ${zone_rss} MB (goal < 200 MB)"
echo "cp + genisoimage:        ${byhand} s"
echo "check of the audio zone: ${check} s, peak memory ${check_rss} MB (goal < 200 MB)"
awk -v a="$zone" -v f="$full" -v b="$byhand" 'BEGIN {
  printf "ratio audio zone / by hand: %.3f (goal <= 1.2)\n", a / b
  printf "ratio full image / by hand: %.3f\n", f / b }'
awk -v c="$check" -v a="$zone" 'BEGIN { printf "ratio check / audio zone: %.3f\n", c / a }'
