#!/usr/bin/env bash
# Makes the seed corpus of every fuzz target with the project's own tools:
#   make_seeds.sh TOOLS_FOLDER MAKE_SEEDS_PROGRAM CORPUS_FOLDER
# The console tools turn a few generated WAVs into each form they write, and
# their reports become the report parsers' seeds.
set -euo pipefail
tools=$1 generator=$2 corpus=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generator" media "$work"
e="$tools/eac3to.exe" t="$tools/tranzcode.exe"
# A conversion's progress lines say nothing here; its errors still show, and
# its failure still stops the script.
quiet() {
  "$@" 2>&1 >/dev/null | { grep -v '^progress [0-9]*$' || true; } >&2
}
quiet "$e" "$work/six.wav" "$work/dvd.dts" -1536 -resampleTo48000
quiet "$e" "$work/six.wav" "$work/cd.dts" -resampleTo44100
quiet "$e" "$work/six.wav" "$work/six.ac3" -448
quiet "$e" "$work/six.wav" "$work/six.flac"
quiet "$e" "$work/six.wav" "$work/stereo.wav" -downStereo -down16 -resampleTo44100
quiet "$e" "$work/eight.wav" "$work/eight.wavs"
quiet "$e" "$work/cd.wav" "$work/cd.pcm"
quiet "$tools/mac.exe" "$work/cd.wav" "$work/cd.ape" -c3000
"$generator" dtswav "$work/cd.dts" "$work/dtswav_be.wav" BE
"$generator" dtswav "$work/cd.dts" "$work/dtswav_le.wav" LE

for target in wav_report dts_in_wav eac3to_report tranzcode_report packed_record track_title \
  authoring_project design_file; do
  rm -rf "${corpus:?}/$target"
  mkdir -p "$corpus/$target"
done
for f in "$work"/*.wav; do
  cp "$f" "$corpus/wav_report/"
  cp "$f" "$corpus/dts_in_wav/"
done
n=0
for f in "$work"/*.wav "$work"/*.dts "$work"/*.ac3 "$work"/*.flac "$work"/*.pcm "$work"/*.ape; do
  n=$((n + 1))
  "$e" "$f" >"$corpus/eac3to_report/report$n" 2>&1 || true
  "$t" "$f" /im >"$corpus/tranzcode_report/report$n" 2>&1 || true
done
"$generator" records "$corpus/packed_record"
"$generator" names "$corpus/track_title"
"$generator" projects "$corpus/authoring_project"
"$generator" designs "$corpus/design_file"
