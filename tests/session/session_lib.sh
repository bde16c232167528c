# Shared by the real-window sessions: an X server of its own, a fresh system
# user who runs the program, and xdotool steps that wait for what they need.
# Source it after setting `program`; it sets `work`, `user`, `DISPLAY` and
# starts nothing but the X server until `start_program` is called.
#
# Exit 77 (skipped) when not root (a fresh user needs useradd) or without
# the tools the sessions use.
for tool in xdotool xclip Xvfb lsdvd isoinfo ffmpeg ffprobe useradd; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
[[ $(id -u) -eq 0 ]] || { echo "skipped: a fresh user needs root"; exit 77; }

user=lumsess$$
work=$(mktemp -d /tmp/lumarest-session.XXXXXX)
chmod 755 "$work"
pid= xvfb=
fail() {
  echo "FAILED: $*"
  [[ -n ${DISPLAY:-} ]] && ffmpeg -hide_banner -loglevel error -y -f x11grab -video_size 1280x1024 \
    -i "$DISPLAY" -frames:v 1 "$work/failure.png" && cp "$work/failure.png" /tmp/lumarest-session-failure.png &&
    echo "screen: /tmp/lumarest-session-failure.png"
  [[ -f $work/program.log ]] && tail -20 "$work/program.log"
  exit 1
}
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  pkill -u "$user" 2>/dev/null
  sleep 0.3
  userdel "$user" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# An X server of its own, so no other test's windows lie under the pointer.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&"$fd" || fail "Xvfb did not start"
export DISPLAY=":$number"

useradd --home-dir "$work/home" --create-home --shell /bin/bash "$user" || fail "useradd"
as_user() { runuser -u "$user" -- env HOME="$work/home" DISPLAY="$DISPLAY" "$@"; }
mkdir -p "$work"/{run,out,music,iso}
cp "$program" "$work/run/lumarest"
chown -R "$user": "$work"

quiet_ffmpeg() { as_user ffmpeg -hide_banner -loglevel error -y "$@"; }
# five_one SECONDS FREQUENCY FILE [CODEC...]: a 5.1 sine at 48 kHz.
five_one() {
  local seconds=$1 frequency=$2 file=$3
  shift 3
  (($#)) || set -- -c:a pcm_s16le
  quiet_ffmpeg -f lavfi -i "sine=frequency=$frequency:duration=$seconds" \
    -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" -ar 48000 "$@" "$file" || fail "fixture $file"
}

start_program() {
  (cd "$work/run" && exec runuser -u "$user" -- env HOME="$work/home" DISPLAY="$DISPLAY" \
     XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb ./lumarest >"$work/program.log" 2>&1) &
  pid=$!
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"; }
# The id of a shown window whose title is exactly $1, or nothing.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() {  # title [seconds]
  local i
  for ((i = 0; i < ${2:-30} * 10; i++)); do
    [[ -n $(window_named "$1") ]] && return 0
    alive "waiting for $1"
    sleep 0.1
  done
  fail "no window \"$1\""
}
focus_key() {  # title keys...: focus that window, then press the keys
  local w
  w=$(window_named "$1") || true
  [[ -n $w ]] || fail "no window \"$1\" to answer"
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  sleep 0.2
  xdotool key "$@"
  sleep 0.5
}
# answer_boxes TITLE SECONDS KEY: answers every box of that title that shows
# within the time (a message that depends on the machine, such as a folder
# that nothing here can open).
answer_boxes() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    if [[ -n $(window_named "$1") ]]; then
      focus_key "$1" "$3"
      i=0
    fi
    sleep 0.1
  done
}
click() {  # x y [button]
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click "${3:-1}"
  sleep 0.6
}
type_path() {  # the focused file dialog: put a path in its name field and take it
  sleep 0.8
  # Pasted, not typed: xdotool types a character missing from the keymap by
  # remapping a spare key, and now and then a Chinese one is lost that way.
  printf %s "$1" | xclip -selection clipboard
  xdotool key ctrl+a ctrl+v
  sleep 0.3
  xdotool key Return
  sleep 1
}
choose() {  # x y keys...: open a drop-down list, move in it, take the item
  click "$1" "$2"
  shift 2
  xdotool key "$@" Return
  sleep 0.5
}
# The first start: the note on the output folder, then the folder itself.
first_start() {
  start_program
  # Each step waits for the window it needs: the program may start slowly
  # (as under the sanitizers).
  wait_window "设置输出文件夹" 90
  focus_key "设置输出文件夹" Return
  wait_window "请选择输出文件夹"
  type_path "$work/out"
}
# The tools a program of the user's is running, by name.
user_tools() { pgrep -u "$user" -l 2>/dev/null | grep -v -e lumarest -e '\bsh$' -e bash || true; }
