# Sourced by the imaging benches: their work folder (removed on exit) and
# sizes (MINUTES, default 60; TRACKS, default 12), and make_bench_disc, a
# disc folder of $TRACKS copies of one 5.1 48 kHz tone of
# $SECONDS_PER_TRACK s, pictures for the cover and every track, and the
# project file the bench fixture writes for them.
MINUTES=${MINUTES:-60}
TRACKS=${TRACKS:-12}
WORK=$(mktemp -d /tmp/lumarest-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FF=(ffmpeg -nostdin -v error -y)
SECONDS_PER_TRACK=$(( MINUTES * 60 / TRACKS ))

#   make_bench_disc DISC_FOLDER EXTENSION PROJECT [ENCODER OPTIONS...]
make_bench_disc() {
  local disc=$1 ext=$2 project=$3
  shift 3
  mkdir -p "$disc/曲目" "$disc/图片"
  echo "making $TRACKS .$ext tracks (5.1, 48 kHz) of $SECONDS_PER_TRACK s ..."
  "${FF[@]}" -f lavfi -i "sine=frequency=330:duration=$SECONDS_PER_TRACK" \
    -af aformat=channel_layouts=5.1 -ar 48000 "$@" "$WORK/tone.$ext"
  "${FF[@]}" -f lavfi -i "testsrc=size=720x576" -frames:v 1 -q:v 2 "$disc/图片/封面.jpg"
  local t
  for t in $(seq -w 1 "$TRACKS"); do
    cp "$WORK/tone.$ext" "$disc/曲目/$t.Track $t.$ext"
    "${FF[@]}" -f lavfi -i "testsrc2=size=720x576" -frames:v 1 -q:v 2 "$disc/图片/$t.Track $t.jpg"
  done
  "$BUILD/bench/bench_authoring_fixture" "$disc/" "$disc/$project"
  sync
}
