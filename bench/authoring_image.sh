#!/usr/bin/env bash
# Imaging a DTS-Audio-DVD of 12 tracks, 60 minutes in all (not run by the
# test suite):
#   bench/authoring_image.sh [build-folder]        (default: build)
# 1. The DVD-lab PRO stand-in's command-line mode writes the image.
# 2. The same steps run by hand: per track a still group of pictures encoded
#    once by ffmpeg, repeated for the track's play time and muxed by ffmpeg
#    with the DTS stream unchanged; the menu still with silent LPCM and spumux's buttons;
#    dvdauthor; genisoimage -dvd-video -udf.
# Prints both wall times, the ratio stand-in / by hand (goal: at most 1.1)
# and the stand-in's peak resident memory (goal: under 200 MB).
# Environment: MINUTES (default 60), TRACKS (default 12).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/support/disc_fixture.sh"

disc="$WORK/Bench Disc"
make_bench_disc "$disc" dts "Bench Disc.dal" -c:a dca -strict -2 -f dts

# 1. The stand-in.
start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$WORK/rss" "$BUILD/authoring-bin/dvdlabpro.exe" \
  "$disc/Bench Disc.dal" --image "$WORK/standin.iso" 2>"$WORK/standin.log" || {
  cat "$WORK/standin.log"; exit 1; }
standin=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
standin_titles=$(lsdvd "$WORK/standin.iso" 2>/dev/null | grep -c '^Title:' || true)
rm -f "$WORK/standin.iso"
sync

# 2. By hand.
hand="$WORK/hand"
mkdir -p "$hand"
start=$(date +%s.%N)
titles=""
for t in $(seq -w 1 "$TRACKS"); do
  "${FF[@]}" -loop 1 -framerate 25 -i "$disc/图片/$t.Track $t.jpg" -frames:v 15 \
    -vf scale=720:576 -c:v mpeg2video -g 15 -bf 0 -flags +cgop -sc_threshold 1000000000 \
    -q:v 3 -aspect 4:3 -f mpeg2video "$hand/gop$t.m2v"
  # The group repeated for the whole track (doubled until long enough).
  cp "$hand/gop$t.m2v" "$hand/loop.m2v"
  for _ in $(seq 1 $(( $(echo "l($SECONDS_PER_TRACK * 25 / 15 + 1) / l(2)" | bc -l | cut -d. -f1) + 1 ))); do
    cat "$hand/loop.m2v" "$hand/loop.m2v" > "$hand/loop2.m2v" && mv "$hand/loop2.m2v" "$hand/loop.m2v"
  done
  # (-v fatal: without buffer figures for the looped stream the muxer warns
  # about its buffer model on every packet.)
  ffmpeg -nostdin -v fatal -y -framerate 25 -f mpegvideo -i "$hand/loop.m2v" \
    -i "$disc/曲目/$t.Track $t.dts" -map 0:v -map 1:a -c copy -shortest -f dvd "$hand/title$t.mpg"
  rm -f "$hand/loop.m2v"
  titles+="<pgc><vob file=\"title$t.mpg\"/><post>$([ "$t" = "$(seq -w 1 "$TRACKS" | tail -1)" ] && echo 'call menu;' || echo "jump title $((10#$t + 1));")</post></pgc>"
done
"${FF[@]}" -loop 1 -framerate 25 -i "$disc/图片/封面.jpg" -f lavfi -i anullsrc=r=48000:cl=stereo \
  -frames:v 15 -t 0.6 -vf scale=720:576 -c:v mpeg2video -g 15 -bf 0 -q:v 3 -aspect 4:3 \
  -c:a pcm_dvd -f dvd "$hand/menu.mpg"
"${FF[@]}" -f lavfi -i "color=c=black@0:s=720x576,format=rgba,drawbox=x=64:y=150:w=284:h=4:color=yellow@1:t=fill" \
  -frames:v 1 "$hand/hl.png"
buttons=""; spu=""
for t in $(seq 1 "$TRACKS"); do
  y=$(( 120 + (t - 1) % 8 * 40 )); x=$(( 64 + (t - 1) / 8 * 300 ))
  spu+="<button name=\"t$t\" x0=\"$x\" y0=\"$y\" x1=\"$((x + 284))\" y1=\"$((y + 36))\"/>"
  buttons+="<button name=\"t$t\">jump title $t;</button>"
done
echo "<subpictures format=\"PAL\"><stream><spu force=\"yes\" start=\"00:00:00.00\" highlight=\"hl.png\" select=\"hl.png\">$spu</spu></stream></subpictures>" > "$hand/menu.xml"
(cd "$hand" && spumux -m dvd menu.xml < menu.mpg > menu-sp.mpg 2>/dev/null)
cat > "$hand/dvd.xml" <<XML
<dvdauthor dest="dvd"><vmgm><fpc>jump titleset 1 menu;</fpc></vmgm><titleset>
<menus><video format="pal" aspect="4:3"/><pgc entry="root"><vob file="menu-sp.mpg" pause="inf"/>$buttons</pgc></menus>
<titles><video format="pal" aspect="4:3"/>$titles</titles></titleset></dvdauthor>
XML
(cd "$hand" && VIDEO_FORMAT=PAL dvdauthor -x dvd.xml >/dev/null 2>&1)
mkdir -p "$hand/dvd/AUDIO_TS"
genisoimage -quiet -dvd-video -udf -V BENCH_DISC -o "$WORK/hand.iso" "$hand/dvd" 2>/dev/null
byhand=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')

titles_seen=$(lsdvd "$WORK/hand.iso" 2>/dev/null | grep -c '^Title:' || true)
echo "disc: $TRACKS tracks, $MINUTES minutes of 5.1 DTS (titles in the images: stand-in $standin_titles, by hand $titles_seen)"
echo "stand-in: ${standin} s, peak memory $(( $(cat "$WORK/rss") / 1024 )) MB (goal < 200 MB)"
echo "by hand:  ${byhand} s"
awk -v a="$standin" -v b="$byhand" 'BEGIN { printf "ratio stand-in / by hand: %.3f (goal <= 1.1)\n", a / b }'
