#!/usr/bin/env bash
# The main window as a new user meets it during a long conversion: the real
# program on an X server of its own, started as a fresh system user, driven
# with xdotool. While 转换格式 runs, deleting a row is refused and every
# track is still converted; quitting from the toolbar stops the work, ends
# the program within seconds and leaves no tool running and no unfinished
# file; so does SIGTERM.
#
#   main_sessions.sh PROGRAM
#
# Exit 77 (skipped) when not root or without the tools it uses.
set -uo pipefail
program=$1
source "$(dirname "$0")/session_lib.sh"

# Long enough that a conversion is still running seconds after it started.
for n in 1 2 3; do five_one 120 $((300 + n * 110)) "$work/music/0$n 长曲目.wav"; done
dts="$work/out/DTS(DVD)"

first_start
click 149 580                           # 添加目录
wait_window "添加音乐目录"
type_path "$work/music"
sleep 1
# 输出格式 DTS(DVD), the second item; the warning about SurCode's DVD
# encoder (where it is not installed) is answered.
choose 142 528 Home Down
answer_boxes "信息：" 2 Return

# convert: presses 转换格式, answers the encoder warnings, waits until a
# track is being converted.
convert() {
  click 790 580
  local i
  for ((i = 0; i < 300; i++)); do
    [[ -n $(window_named "信息：") ]] && focus_key "信息：" Return
    [[ -n $(user_tools) ]] && return 0
    alive "starting the conversion"
    sleep 0.1
  done
  fail "no conversion started"
}
# complete FILE SOURCE: the converted track, decoded, lasts as long as its
# source (a stream's header alone may estimate its length from its rate).
samples() { ffmpeg -v error -i "$1" -ac 1 -ar 48000 -f s16le - 2>/dev/null | wc -c; }
complete() {
  local want got
  want=$(samples "$2")
  got=$(samples "$1")
  awk -v a="$want" -v b="$got" 'BEGIN { exit !(b > a - 48000 && b < a + 48000) }'
}

# ended_cleanly HOW: after HOW during a conversion the program ends within
# seconds, leaving no tool running and no unfinished file.
ended_cleanly() {
  local i f
  for ((i = 0; i < 150; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs 15 s after $1 during a conversion"
  sleep 0.5
  [[ -z $(user_tools) ]] || fail "tools left running after $1: $(user_tools)"
  for f in "$dts"/*.dts; do
    [[ -e $f ]] || continue
    complete "$f" "$work/music/$(basename "${f%.dts}").wav" || fail "an unfinished file was kept after $1: $f"
  done
  pid=
}

# 1. Deleting a row while the conversion runs: refused, and every row's
# track is converted.
convert
click 150 179                           # the first row
xdotool key Delete
sleep 0.5
click 150 193 3                         # the second row's menu: 删除所选曲目
xdotool key Down Return
sleep 0.5
wait_window "信息：" 240                 # 转换为dts格式完成,是否立即查看？
focus_key "信息：" Escape
for n in 1 2 3; do
  complete "$dts/0$n 长曲目.dts" "$work/music/0$n 长曲目.wav" ||
    fail "track $n was not converted after rows were deleted during the run"
done
alive "after the conversion"

# 2. 退出软件 during the conversion: asked, then stopped and ended.
rm -f "$dts"/*.dts
convert
sleep 2
click 690 37                            # the toolbar's 退出软件
wait_window "提示" 20
focus_key "提示" Return                  # Yes: stop and quit
ended_cleanly "quitting"

# 3. SIGTERM during the conversion (a task manager, the session's end): the
# same, without asking.
rm -f "$dts"/*.dts
start_program
wait_window "Lumarest 1.0" 90
sleep 2
click 149 580
wait_window "添加音乐目录"
type_path "$work/music"
choose 142 528 Home Down
answer_boxes "信息：" 2 Return
convert
sleep 1
running=$(pgrep -u "$user" -x lumarest) || fail "no program to end"
kill -TERM "$running"
ended_cleanly "SIGTERM"
echo "main sessions: edits refused during a conversion, quitting and SIGTERM stop it and end the program"
