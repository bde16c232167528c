#!/usr/bin/env bash
# Benchmarks of our console-tool stand-ins (not run by the test suite).
#
#   bench/tools_vs_ffmpeg.sh [tools-folder]        (default: build/tools-bin)
#
# 1. Each conversion side by side with the ffmpeg command line doing the same
#    job with the same codec on the same 60-second 5.1 file; the ratio
#    ours/ffmpeg is the figure to watch (goal: at most 1.05). Best of RUNS.
# 2. The report of a one-hour FLAC file (goal: under 100 ms).
# 3. Peak resident memory converting a long 5.1 24-bit source (goal: under
#    150 MB for two hours; MEMORY_MINUTES sets the length, default 120).
#
# Environment: RUNS (default 3), SECONDS_LONG (default 60), MEMORY_MINUTES.
set -euo pipefail

TOOLS=$(cd "${1:-build/tools-bin}" && pwd)
RUNS=${RUNS:-3}
LEN=${SECONDS_LONG:-60}
MEMORY_MINUTES=${MEMORY_MINUTES:-120}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FF=(ffmpeg -nostdin -v error -y)

tones() {  # tones LAYOUT RATE SECONDS CODEC... OUT
  local layout=$1 rate=$2 secs=$3
  shift 3
  "${FF[@]}" -f lavfi -i "aevalsrc=0.25*sin(2*PI*300*t)|0.25*sin(2*PI*400*t)|0.25*sin(2*PI*500*t)|0.25*sin(2*PI*80*t)|0.25*sin(2*PI*700*t)+0.05*random(0)|0.25*sin(2*PI*900*t)+0.05*random(1):c=${layout}:s=${rate}:d=${secs}" "$@"
}

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# Best wall time of RUNS runs of a command, in seconds.
best_time() {
  local best="" t0 t1 d
  for _ in $(seq "$RUNS"); do
    t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || { echo "FAILED: $*" >&2; return 1; }
    t1=$EPOCHREALTIME
    d=$(calc "$t1 - $t0")
    if [[ -z $best ]] || (($(calc "$d < $best ? 1 : 0" | cut -d. -f1))); then best=$d; fi
  done
  echo "$best"
}

# Peak resident memory of a command in kB: the kernel's high-water mark,
# read until the process ends.
peak_kb() {
  "$@" >/dev/null 2>&1 &
  local pid=$! peak=0 v
  while kill -0 "$pid" 2>/dev/null; do
    v=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n $v ]] && ((v > peak)) && peak=$v
    sleep 0.2
  done
  wait "$pid" || { echo "FAILED: $*" >&2; return 1; }
  echo "$peak"
}

echo "Making a ${LEN}-second 5.1 24-bit source..."
SRC="$WORK/src51.wav"
tones 5.1 48000 "$LEN" -c:a pcm_s24le "$SRC"
"${FF[@]}" -i "$SRC" -ac 2 -ar 44100 -c:a pcm_s16le "$WORK/cd.wav"
"$TOOLS/mac.exe" "$WORK/cd.wav" "$WORK/cd.ape" -c3000
O="$WORK/out"
mkdir -p "$O"

printf '\n%-28s %10s %10s %8s\n' "conversion" "ours (s)" "ffmpeg (s)" "ratio"
compare() {  # compare NAME -- OUR COMMAND... -- FFMPEG COMMAND...
  local name=$1
  shift 2
  local ours=() theirs=()
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  local a b
  a=$(best_time "${ours[@]}")
  b=$(best_time "${theirs[@]}")
  printf '%-28s %10.3f %10.3f %8.3f\n' "$name" "$a" "$b" "$(calc "$a / $b")"
  rm -f "$O"/*
}

compare "DTS(DVD) 1536" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.dts" -1536 -resampleTo48000 -down6 \
  -- "${FF[@]}" -i "$SRC" -c:a dca -strict -2 -b:a 1509000 -ar 48000 "$O/b.dts"
compare "AC3 448" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.ac3" -448 -resampleTo48000 -down6 \
  -- "${FF[@]}" -i "$SRC" -c:a ac3 -b:a 448k -ar 48000 "$O/b.ac3"
compare "WAV(CD) stereo 44.1/16" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.wav" -downStereo -resampleTo44100 -down16 \
  -- "${FF[@]}" -i "$SRC" -ac 2 -ar 44100 -c:a pcm_s16le "$O/b.wav"
compare "WAV(DVD) 48k" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.wav" -resampleTo48000 \
  -- "${FF[@]}" -i "$SRC" -c:a pcm_s24le "$O/b.wav"
compare "WAV 96k resample" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.wav" -resampleTo96000 \
  -- "${FF[@]}" -i "$SRC" -ar 96000 -c:a pcm_s24le "$O/b.wav"
compare "FLAC" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.flac" \
  -- "${FF[@]}" -i "$SRC" -c:a flac -sample_fmt s32 "$O/b.flac"
compare "M4A (AAC-LC)" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.m4a" \
  -- "${FF[@]}" -i "$SRC" -c:a aac -b:a 576k "$O/b.m4a"
compare "PCM" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.pcm" \
  -- "${FF[@]}" -i "$SRC" -f s24be "$O/b.pcm"
compare "WAVS (one file per channel)" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.wavs" \
  -- "${FF[@]}" -i "$SRC" -filter_complex "channelsplit=channel_layout=5.1[l][r][c][lfe][sl][sr]" \
  -map "[l]" -c:a pcm_s24le "$O/b.L.wav" -map "[r]" -c:a pcm_s24le "$O/b.R.wav" -map "[c]" -c:a pcm_s24le "$O/b.C.wav" \
  -map "[lfe]" -c:a pcm_s24le "$O/b.LFE.wav" -map "[sl]" -c:a pcm_s24le "$O/b.SL.wav" -map "[sr]" -c:a pcm_s24le "$O/b.SR.wav"
compare "DPL II downmix" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.wav" -downDpl -mixlfe \
  -- "${FF[@]}" -i "$SRC" -af "aresample=matrix_encoding=dplii:lfe_mix_level=0.7071" -ac 2 -c:a pcm_s24le "$O/b.wav"
# The same 255-tap Hilbert shift of the surrounds in FFmpeg's filters, the
# other channels delayed to match, then the Pro Logic II fold-down.
SHIFT="[0:a]channelsplit=channel_layout=5.1[FL][FR][FC][LFE][SL][SR]"
SHIFT+=";hilbert=taps=255:sample_rate=48000:nb_samples=48000[h1];hilbert=taps=255:sample_rate=48000:nb_samples=48000[h2]"
SHIFT+=";[SL][h1]afir=irfmt=input:gtype=none[SLs];[SR][h2]afir=irfmt=input:gtype=none[SRs]"
SHIFT+=";[FL]adelay=127S[a];[FR]adelay=127S[b];[FC]adelay=127S[c];[LFE]adelay=127S[d]"
SHIFT+=";[a][b][c][d][SLs][SRs]join=inputs=6:channel_layout=5.1:map=0.0-FL|1.0-FR|2.0-FC|3.0-LFE|4.0-BL|5.0-BR"
SHIFT+=",aresample=matrix_encoding=dplii:lfe_mix_level=0.7071,aformat=channel_layouts=stereo[out]"
compare "DPL II downmix + shift" -- "$TOOLS/eac3to.exe" "$SRC" "$O/a.wav" -downDpl -mixlfe -phaseShift \
  -- "${FF[@]}" -i "$SRC" -filter_complex "$SHIFT" -map "[out]" -c:a pcm_s24le "$O/b.wav"
compare "MP3 320 (lame)" -- "$TOOLS/lame.exe" "$WORK/cd.wav" "$O/a.mp3" -b320 \
  -- "${FF[@]}" -i "$WORK/cd.wav" -c:a libmp3lame -b:a 320k "$O/b.mp3"
compare "APE decode (mac -d)" -- "$TOOLS/mac.exe" "$WORK/cd.ape" "$O/a.wav" -d \
  -- "${FF[@]}" -i "$WORK/cd.ape" "$O/b.wav"
t=$(best_time "$TOOLS/mac.exe" "$WORK/cd.wav" "$O/a.ape" -c3000)
printf '%-28s %10.3f %10s %8s\n' "APE encode (mac -c3000)" "$t" "-" "-"
rm -f "$O"/*

echo
echo "Report of a one-hour FLAC file (goal: under 100 ms)"
"${FF[@]}" -f lavfi -i "sine=f=440:d=3600:sample_rate=44100" -ac 2 -c:a flac "$WORK/hour.flac"
t=$(RUNS=5 best_time "$TOOLS/eac3to.exe" "$WORK/hour.flac")
"$TOOLS/eac3to.exe" "$WORK/hour.flac"
printf 'report: %.1f ms\n' "$(calc "$t * 1000")"

echo
echo "Peak memory converting a ${MEMORY_MINUTES}-minute 5.1 24-bit FLAC (goal: under 150 MB)"
rm -f "$WORK"/cd.wav "$WORK"/*.ape "$WORK"/hour.flac
"${FF[@]}" -stream_loop $((MEMORY_MINUTES * 60 / LEN)) -i "$SRC" -c:a flac -sample_fmt s32 "$WORK/long.flac"
for job in "a.ac3 -448 -resampleTo48000 -down6" "a.dts -1536 -resampleTo48000 -down6" "a.wavs -down6 -resampleTo44100"; do
  read -r out opts <<<"$job"
  # shellcheck disable=SC2086  # the options are fixed words of this script
  kb=$(peak_kb "$TOOLS/eac3to.exe" "$WORK/long.flac" "$O/$out" $opts)
  printf '%-40s peak %6.1f MB\n' "$out $opts" "$(calc "$kb / 1024")"
  rm -f "$O"/*
done
