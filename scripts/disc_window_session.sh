#!/usr/bin/env bash
# Meets the disc window the way a new user does, on the X display in $DISPLAY
# (an Xvfb of 1280x1024 at 24 bits will do): starts the built program with an
# empty home folder, answers the first-run question for the output folder,
# adds two tracks, opens the disc window, gives the design a background and a
# logo, styles the three labels (a raised, coloured album title; a shadowed
# track title; a new sunken label in another font, resized by a handle and
# moved), selects the track title and writes the screen to the PNG named by
# $1 (default build/disc_window_session.png) and the window alone beside it
# (*_window.png). Needs xdotool and ffmpeg with x11grab.
#
# The pointer positions follow the windows' fixed layout: no window manager,
# the disc window's client area at 50,50, its right panel at 788,52.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${DISPLAY:?DISPLAY must name the X display to use}"
program=$(pwd)/build/lumarest
shot=$(realpath -m "${1:-build/disc_window_session.png}")
[ -x "$program" ] || { echo "build the program first: $program" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{home,run,out,music,pics}
# The program keeps its settings beside itself: it runs from a copy.
cp "$program" "$work/run/"

quiet_ffmpeg() { ffmpeg -hide_banner -loglevel error -y "$@"; }
quiet_ffmpeg -f lavfi -i "sine=frequency=440:duration=2" -ac 2 "$work/music/01 晴天.wav"
quiet_ffmpeg -f lavfi -i "sine=frequency=550:duration=2" -ac 2 "$work/music/02 七里香.wav"
quiet_ffmpeg -f lavfi -i "gradients=s=720x576:c0=0x2060a0:c1=0xa0e0ff:x0=0:y0=0:x1=720:y1=576" \
  -frames:v 1 "$work/pics/bg.jpg"
# A translucent logo: an ellipse on a see-through strip.
quiet_ffmpeg -f lavfi -i "color=c=black:s=720x149,format=rgba,geq=r='255':g='208':b='64':a='if(lt(pow((X-360)/330\,2)+pow((Y-75)/55\,2)\,1)\,150\,0)'" \
  -frames:v 1 "$work/pics/logo.png"

(cd "$work/run" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
   QT_QPA_PLATFORM=xcb exec ./lumarest >"$work/program.log" 2>&1) &
pid=$!
sleep 4

click() {  # x y [pause]
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-0.8}"
}
answer() {  # a file or folder dialog has the focus: type the path
  sleep 1
  xdotool type --delay 15 "$1"
  xdotool key Return
  sleep 1.5
}
choose() {  # x y keys...: open a drop-down list, move in it, take the item
  click "$1" "$2"
  shift 2
  xdotool key "$@" Return
  sleep 0.5
}
drag() {  # x0 y0 x1 y1
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

# First run: the note on the output folder, then the folder.
xdotool key Return
answer "$work/out"
# 添加目录, then 制作光盘 in the main window's command row.
click 149 580
answer "$work/music"
click 869 580 2

# The disc window. 更换背景, then 更换LOGO (its note first).
click 841 252
answer "$work/pics/bg.jpg"
click 841 280
xdotool key Return
answer "$work/pics/logo.png"

# The album title: raised (字体效果, third item), coloured through 颜色.
click 416 93
choose 946 93 Down Down
click 882 93 1.5
xdotool mousemove 622 418 click --repeat 3 1 key ctrl+a type "#B01818"
click 598 452

# The track title: shadow (fourth item).
click 416 317
choose 946 93 Down Down Down

# A new label (添加文字): pressed (left of the middle, where the track
# title's top handle lies over it), 28 points, sunken, its own text; made
# larger by its bottom-right handle, then moved down.
click 932 143
click 340 280
choose 824 93 Up Up Up Up Up Up Up Up Up Up
choose 946 93 Down
click 888 183 0.3
xdotool key ctrl+a type --delay 30 "凹入文字 Sunken"
drag 520 306 640 330
drag 400 280 400 430

# Select the track title: the handles go around it alone.
click 416 317
xdotool mousemove 700 500
sleep 1

mkdir -p "$(dirname "$shot")"
quiet_ffmpeg -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 "$shot"
quiet_ffmpeg -i "$shot" -vf crop=940:630:50:50 "${shot%.png}_window.png"
echo "$shot"
echo "${shot%.png}_window.png"
