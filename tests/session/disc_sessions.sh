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
source "$(dirname "$0")/session_lib.sh"

# 5.1 sources: 24-bit WAV (past DVD-Video's LPCM rate), MLP, 16-bit WAV.
five_one 2 440 "$work/music/01 晴天.wav" -c:a pcm_s24le
five_one 2 550 "$work/music/02 七里香.mlp" -c:a mlp -strict experimental
five_one 2 660 "$work/music/03 稻香.wav"
quiet_ffmpeg -f lavfi -i "gradients=s=720x576:c0=0x2060a0:c1=0xa0e0ff" -frames:v 1 "$work/music/bg.jpg" ||
  fail "fixture"
# Long tracks for a disc that is stopped while they convert.
mkdir -p "$work/long"
chown "$user": "$work/long"
for n in 4 5 6; do five_one 120 $((300 + n * 50)) "$work/long/0$n 长曲目.wav"; done

first_start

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
click 149 580                           # 添加目录
wait_window "添加音乐目录"
type_path "$work/music"
click 869 580                           # 制作光盘
wait_window "一键制作音乐光盘" 60
sleep 1

# Picture mode 1 (单一背景模式), which gives the design its default background.
choose $box_x $mode_y Down
alive "design set up"

# press_make PATH [NAME]: presses the make button, answers the warnings
# about missing applications (No), types the disc's place (and a name after
# it when the dialog steps into a folder of that path).
press_make() {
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
}
# made PATH: waits for completion and takes what follows it.
made() {
  wait_window "提示" 180
  focus_key "提示" Return
  # Where nothing on this machine opens folders, a message names the disc
  # folder instead.
  answer_boxes "提示" 3 Return
  close_authoring_window
  alive "after making $1"
  disc_window_open || fail "the disc window closed after making $1"
}
# make PATH [NAME]: makes the disc, and the design outlives it.
make() {
  # The album title's part of the canvas, to see that the design outlives it.
  grab 60 70 700 60 "$work/album-before.raw"
  press_make "$@"
  made "$1"
  grab 60 70 700 60 "$work/album-after.raw"
  cmp -s "$work/album-before.raw" "$work/album-after.raw" || fail "the album title changed after making $1"
}
# Where the authoring stand-ins are installed (where the program finds them),
# a finished disc opens in them, in a window over the disc window: it is
# expected, then closed.
dvdlab_app=(/opt/DVDlabPro2/dvdlabpro.exe "DVD-lab PRO")
discwelder_app=("/opt/Minnetonka Audio Software/discWelder CHROME/discWelderCHROMEII.exe" "discWelder CHROME")
authoring_app=("${dvdlab_app[@]}")
close_authoring_window() {
  [[ -x ${authoring_app[0]} ]] || return 0
  local i w
  for ((i = 0; i < 300; i++)); do
    w=$(xdotool search --onlyvisible --name " - ${authoring_app[1]}\$" 2>/dev/null | head -1)
    if [[ -n $w ]]; then
      xdotool windowkill "$w"
      sleep 0.5
      return 0
    fi
    sleep 0.1
  done
  fail "the finished disc did not open in the installed ${authoring_app[1]}"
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
authoring_app=("${discwelder_app[@]}")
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

# A disc made again into its folder and stopped half-way leaves the earlier
# disc whole: "StopMe" from the three short tracks, then again with three
# long ones added, stopped once the new run has written over the earlier
# disc's first track.
choose $box_x $kind_y Up                 # DTS-Audio-DVD
authoring_app=("${dvdlab_app[@]}")
press_make "StopMe"
made "StopMe"
stopme="$discs/StopMe"
(cd "$stopme" && find . -type f -print0 | sort -z | xargs -0 md5sum) >"$work/stopme.md5"
first_track=$(find "$stopme/曲目" -name '01*' | head -1)
[[ -n $first_track ]] || fail "no first track in StopMe"
first_was=$(stat -c '%i %y' "$first_track")

xdotool key Escape                        # close the disc window, discarding the design
wait_window "信息：" 10
focus_key "信息：" Return
for ((i = 0; i < 50; i++)); do disc_window_open || break; sleep 0.1; done
disc_window_open && fail "the disc window stayed open"
click 149 580                             # 添加目录: the long tracks
wait_window "添加音乐目录"
type_path "$work/long"
click 869 580                             # 制作光盘
wait_window "一键制作音乐光盘" 60
sleep 1
press_make "StopMe" "StopMe"              # the dialog steps into the disc's folder
for ((i = 0; i < 1200; i++)); do
  [[ -e $first_track && $(stat -c '%i %y' "$first_track") != "$first_was" ]] && break
  [[ ! -e $first_track ]] && break
  alive "remaking StopMe"
  sleep 0.1
done
((i < 1200)) || fail "the remake never wrote its first track"
focus_key "一键制作音乐光盘" Escape        # 停止
wait_window "提示" 120
focus_key "提示" Return
disc_window_open || fail "the disc window closed after the stop"
(cd "$stopme" && md5sum --quiet -c "$work/stopme.md5") || fail "the stopped remake changed the earlier disc"
extra=$(cd "$stopme" && find . -type f | sort | diff - <(cut -c35- "$work/stopme.md5" | sort)) ||
  fail "the stopped remake left files in the disc folder: $extra"
image dal "$stopme/StopMe.dal" "$work/iso/stopme.iso"
titles "$work/iso/stopme.iso" dts 3
echo "disc sessions: a stopped remake left the earlier disc whole and imageable"

# 刻录 in the stand-in's own window, as its user does: the project opened,
# its image made there (and checked), then burned on a file that acts as a
# disc ("映像文件", the dialog's choice where no burner is) and verified; the
# dialog says so in its title, and the file is the image byte for byte.
as_user env QT_QPA_PLATFORM=xcb "$authoring/dvdlabpro.exe" "$stopme/StopMe.dal" >"$work/standin.log" 2>&1 &
standin=$!
wait_window "StopMe - DVD-lab PRO" 60
focus_key "StopMe - DVD-lab PRO" alt+m
for ((i = 0; i < 1800; i++)); do
  [[ -f $stopme/StopMe.iso ]] && break
  kill -0 "$standin" 2>/dev/null || { cat "$work/standin.log"; fail "the stand-in window ended"; }
  sleep 0.1
done
[[ -f $stopme/StopMe.iso ]] || fail "the stand-in window made no image"
# The burn button comes once the image is made and checked.
for ((i = 0; i < 60; i++)); do
  focus_key "StopMe - DVD-lab PRO" alt+b
  [[ -n $(window_named "刻录光盘") ]] && break
done
wait_window "刻录光盘" 10
focus_key "刻录光盘" ctrl+a
type_path "$work/iso/burned.iso"          # the file's path, then Return: 刻录
wait_window "刻录光盘 - 校验通过" 120
cmp "$stopme/StopMe.iso" "$work/iso/burned.iso" || fail "the burned file is not the image"
focus_key "刻录光盘 - 校验通过" Escape
for ((i = 0; i < 50; i++)); do [[ -z $(window_named "刻录光盘 - 校验通过") ]] && break; sleep 0.1; done
[[ -z $(window_named "刻录光盘 - 校验通过") ]] || fail "the burn dialog did not close"
xdotool windowkill "$(window_named "StopMe - DVD-lab PRO")"
wait "$standin" 2>/dev/null
echo "disc sessions: an image made in the stand-in's window was burned on a file and verified"
