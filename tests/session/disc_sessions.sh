#!/usr/bin/env bash
# The disc half the way a new user meets it: the real program on an X server
# of its own, started as a fresh system user, driven with xdotool. One disc
# window makes a disc of each of the four kinds in turn (with background
# pictures, so every make runs the picture phase), the same disc again, and
# one in a folder path of about 200 bytes with a Chinese album name. After
# each make the window must still be open with its design; each disc is
# imaged by its authoring stand-in and read back with lsdvd or isoinfo. Then
# 批量做图 and deleting every label in turn, with the program still running
# after each, and Escape asking before the design is discarded.
#
#   disc_sessions.sh PROGRAM AUTHORING_BIN_DIR
#
# Exit 77 (skipped) when not root (a fresh user needs useradd) or without
# xdotool, xclip, Xvfb, lsdvd or isoinfo.
set -uo pipefail
program=$1
authoring=$2
for tool in xdotool xclip Xvfb lsdvd isoinfo ffmpeg useradd; do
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
# 5.1 sources: 24-bit WAV (past DVD-Video's LPCM rate), MLP, 16-bit WAV.
quiet_ffmpeg -f lavfi -i "sine=frequency=440:duration=2" -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" \
  -c:a pcm_s24le -ar 48000 "$work/music/01 晴天.wav" || fail "fixture"
quiet_ffmpeg -f lavfi -i "sine=frequency=550:duration=2" -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" \
  -ar 48000 -c:a mlp -strict experimental "$work/music/02 七里香.mlp" || fail "fixture"
quiet_ffmpeg -f lavfi -i "sine=frequency=660:duration=2" -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" \
  -c:a pcm_s16le -ar 48000 "$work/music/03 稻香.wav" || fail "fixture"
quiet_ffmpeg -f lavfi -i "gradients=s=720x576:c0=0x2060a0:c1=0xa0e0ff" -frames:v 1 "$work/music/bg.jpg" ||
  fail "fixture"

(cd "$work/run" && exec runuser -u "$user" -- env HOME="$work/home" DISPLAY="$DISPLAY" \
   XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb ./lumarest >"$work/program.log" 2>&1) &
pid=$!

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
grab() {  # x y w h file: that part of the screen as raw pixels
  ffmpeg -hide_banner -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" \
    -frames:v 1 -vf "crop=$3:$4:$1:$2" -f rawvideo -pix_fmt rgb24 "$5"
}
disc_window_open() { [[ -n $(window_named "一键制作音乐光盘") ]]; }

# Fixed layout: no window manager, the main window at its place, the disc
# window's client area at 50,50 with its right panel at 788,52: the option
# boxes at x 917 (光碟选择 at y 383, 换图模式 at 431), the make button at
# 888,512.
box_x=917 kind_y=383 mode_y=431 make_y=512
# Each step waits for the window it needs: the program may start slowly
# (as under the sanitizers).
wait_window "设置输出文件夹" 90               # the first-run note on the output folder
focus_key "设置输出文件夹" Return
wait_window "请选择输出文件夹"
type_path "$work/out"
click 149 580                           # 添加目录
wait_window "添加音乐目录"
type_path "$work/music"
click 869 580                           # 制作光盘
wait_window "一键制作音乐光盘" 60
sleep 1

# Picture mode 1 (单一背景模式), which gives the design its default background.
choose $box_x $mode_y Down
alive "design set up"

# make PATH [NAME]: presses the make button, answers the warnings about
# missing applications (No), types the disc's place (and a name after it when
# the dialog steps into a folder of that path), waits for completion.
make() {
  # The album title's part of the canvas, to see that the design outlives it.
  grab 60 70 700 60 "$work/album-before.raw"
  click 888 $make_y
  local i
  for ((i = 0; i < 300; i++)); do
    [[ -n $(window_named "输入保存光盘文件名：") ]] && break
    [[ -n $(window_named "信息：") ]] && focus_key "信息：" Escape
    alive "before the save dialog"
    sleep 0.1
  done
  focus_key "输入保存光盘文件名：" ctrl+a
  type_path "$1"
  [[ -n ${2:-} ]] && type_path "$2"
  wait_window "提示" 180
  focus_key "提示" Return
  alive "after making $1"
  disc_window_open || fail "the disc window closed after making $1"
  grab 60 70 700 60 "$work/album-after.raw"
  cmp -s "$work/album-before.raw" "$work/album-after.raw" || fail "the album title changed after making $1"
}
# image KIND PROJECT ISO: the authoring stand-in writes the image without a window.
image() {
  local app=dvdlabpro.exe
  [[ $1 == wld ]] && app=discWelderCHROMEII.exe
  as_user "$authoring/$app" "$2" --image "$3" >"$work/image.log" 2>&1 || {
    cat "$work/image.log"
    fail "no image of $2"
  }
}
# titles ISO FORMAT COUNT [CHANNELS BITS]: lsdvd reads that many titles, each with that audio.
titles() {
  local out
  out=$(lsdvd -a "$1" 2>/dev/null) || fail "lsdvd cannot read $1"
  [[ $(grep -c '^Title:' <<<"$out") -eq $3 ]] || { echo "$out"; fail "$1: not $3 titles"; }
  [[ $(grep -c "Format: $2" <<<"$out") -eq $3 ]] || { echo "$out"; fail "$1: not $2 in every title"; }
  if [[ -n ${4:-} ]]; then
    [[ $(grep -c "Quantization: $5.*Channels: $4" <<<"$out") -eq $3 ]] ||
      { echo "$out"; fail "$1: not $4 channels of $5 in every title"; }
  fi
}

discs="$work/out/光盘"
# DTS-Audio-DVD (the kind the window opens with).
make "DTS Live"                          # the dialog opens in 光盘
image dal "$discs/DTS Live/DTS Live.dal" "$work/iso/dts.iso"
titles "$work/iso/dts.iso" dts 3
# The same disc again, typed as a user does: the dialog steps into the old
# disc folder, and the same name typed there replaces the disc.
make "DTS Live" "DTS Live"
[[ -e "$discs/DTS Live/DTS Live" ]] && fail "the second make nested the disc"

# AC3-Audio-DVD.
choose $box_x $kind_y Down Down Down
make "AC3 Live"
image dal "$discs/AC3 Live/AC3 Live.dal" "$work/iso/ac3.iso"
titles "$work/iso/ac3.iso" ac3 3

# Audio-DVD from 5.1 sources, in a deep folder with a Chinese album name.
deep="$discs"
while ((${#deep} < 150)); do deep+="/很长的文件夹"; done
as_user mkdir -p "$deep"
choose $box_x $kind_y Up
make "$deep/一张非常非常长的现场音乐会专辑名称 Live 2026"
album="$deep/一张非常非常长的现场音乐会专辑名称 Live 2026"
[[ $(find "$album/曲目" -name '*.wav' | wc -l) -eq 3 ]] || fail "not three tracks in the deep disc folder"
image dal "$album/一张非常非常长的现场音乐会专辑名称 Live 2026.dal" "$work/iso/lpcm.iso"
titles "$work/iso/lpcm.iso" lpcm 3 6 16bit

# DVD-Audio: the MLP track goes on as it is (the WAVs need SurCode MLP),
# and the image holds its audio zone.
choose $box_x $kind_y Up
make "MLP Live"
image wld "$discs/MLP Live/MLP Live.wld" "$work/iso/mlp.iso"
isoinfo -l -i "$work/iso/mlp.iso" 2>/dev/null | grep -q 'ATS_01_1.AOB' || fail "no audio zone in the DVD-Audio image"

# 批量做图, answered No: the window stays.
click 888 338
wait_window "提示：" 60
focus_key "提示：" Escape
disc_window_open || fail "the disc window closed after 批量做图"

# Every label in turn: the album and track titles and the hidden prototype
# are refused; a label of the user's goes; 添加文字 and 复制 still work.
for spot in "416 93" "416 317" "75 131"; do
  click $spot 3
  xdotool key Down Down Return
  wait_window "信息：" 10
  focus_key "信息：" Return
  alive "deleting the label at $spot"
done
click 932 143                             # 添加文字
click 932 143
click 416 93
click 416 93 3                            # 复制 the album title
xdotool key Down Return
sleep 0.5
alive "adding and copying labels"

# Escape on a changed design asks first; No keeps the window.
xdotool key Escape
wait_window "信息：" 10
focus_key "信息：" Escape
disc_window_open || fail "Escape discarded the design without asking"
echo "disc sessions: all four kinds made, imaged and read back; the window stayed open"
