#!/usr/bin/env bash
# The tools' FFmpeg cache (tools/ffmpeg/build.sh, key.sh) without building
# FFmpeg: the key follows what decides the libraries' bytes, and the build
# script fills, reuses and repairs entries in a cache of its own. A stand-in
# for the source package's configure writes a Makefile that "builds" the
# libraries as empty archives and counts how often it ran.
#   ffmpeg_cache_test.sh <tools/ffmpeg folder>
set -euo pipefail
ffmpeg_dir=$(cd "$1" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
failures=0
check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Copies of the scripts (one is edited below), the options and two compilers
# that differ in version only.
cp "$ffmpeg_dir/build.sh" "$ffmpeg_dir/key.sh" "$ffmpeg_dir/options.txt" "$t/"
mkdir -p "$t/bin"
for v in 12.2.0 12.3.0; do
  printf '#!/bin/sh\ncase "$1" in -dumpmachine) echo x86_64-linux-gnu ;; *) echo "cc (Test) %s" ;; esac\n' "$v" >"$t/bin/cc-$v"
  chmod +x "$t/bin/cc-$v"
done
cc=$t/bin/cc-12.2.0
key() { bash "$t/key.sh" "$@"; }

base=$(key "$t/options.txt" "$cc" "")
same() { [[ $(key "$@") == "$base" ]]; }
differs() { [[ $(key "$@") != "$base" ]]; }
{ cat "$t/options.txt"; echo "# a remark"; echo; } >"$t/remarked.txt"
{ cat "$t/options.txt"; echo "--enable-muxer=adts"; } >"$t/added.txt"
sed 's/--enable-pic/--disable-pic/' "$t/options.txt" >"$t/changed.txt"
check "the same inputs give the same key" same "$t/options.txt" "$cc" ""
check "remarks and blank lines in the options leave the key" same "$t/remarked.txt" "$cc" ""
check "an added option gives a new key" differs "$t/added.txt" "$cc" ""
check "a changed option gives a new key" differs "$t/changed.txt" "$cc" ""
check "a compiler flag gives a new key" differs "$t/options.txt" "$cc" "-O1"
check "another compiler version gives a new key" differs "$t/options.txt" "$t/bin/cc-12.3.0" ""
echo "# changed" >>"$t/build.sh"
check "a changed build script gives a new key" differs "$t/options.txt" "$cc" ""
base=$(key "$t/options.txt" "$cc" "")

# The cache, with the source package already in place: the stand-in for
# its configure.
export XDG_CACHE_HOME=$t/cache
src=$XDG_CACHE_HOME/lumarest/ffmpeg/source
mkdir -p "$src"
dpkg-query -W -f='${source:Version}\n' libavcodec-dev >"$src/.version"
cat >"$src/configure" <<'CONFIGURE'
#!/bin/bash
echo run >>"$XDG_CACHE_HOME/../configure-runs"
[[ -z ${FAIL_BUILD:-} ]] || exit 1
prefix=${1#--prefix=}
{
  echo "all:"
  echo "install:"
  for l in avformat avcodec swresample avutil; do
    printf '\tmkdir -p %s/lib %s/include/lib%s\n' "$prefix" "$prefix" "$l"
    printf '\tar rc %s/lib/lib%s.a\n\techo "#define V" >%s/include/lib%s/version.h\n' "$prefix" "$l" "$prefix" "$l"
  done
} >Makefile
CONFIGURE
chmod +x "$src/configure"
runs() { wc -l <"$t/configure-runs" 2>/dev/null || echo 0; }
build() { bash "$t/build.sh" "$@" 2>"$t/build.err"; }

entry=$(build "$t/options.txt" "$cc" "")
check "the entry is named by the key" test "$entry" == "$XDG_CACHE_HOME/lumarest/ffmpeg/$base"
check "a new key is built" test "$(runs)" -eq 1
check "the entry holds the libraries and its stamp" test -s "$entry/lib/libavcodec.a" -a "$(cat "$entry/stamp")" == "$base"
check "no work folder is left" test ! -e "$entry.tmp"
check "a built entry is used again" test "$(build "$t/options.txt" "$cc" "")" == "$entry" -a "$(runs)" -eq 1
rm "$entry/lib/libavutil.a"
build "$t/options.txt" "$cc" "" >/dev/null
check "an entry missing a library is built again" test "$(runs)" -eq 2 -a -s "$entry/lib/libavutil.a"
echo 0123 >"$entry/stamp"
build "$t/options.txt" "$cc" "" >/dev/null
check "an entry with a wrong stamp is built again" test "$(runs)" -eq 3 -a "$(cat "$entry/stamp")" == "$base"
other=$(build "$t/added.txt" "$cc" "")
check "other options get an entry of their own" test "$other" != "$entry" -a -s "$other/lib/libavcodec.a" -a "$(runs)" -eq 4
check "a failed build fails" bash -c '! FAIL_BUILD=1 bash "$0" "$1" "$2" -O1 >/dev/null 2>&1' "$t/build.sh" "$t/options.txt" "$cc"
failed=$XDG_CACHE_HOME/lumarest/ffmpeg/$(key "$t/options.txt" "$cc" -O1)
check "a failed build leaves no entry" test ! -e "$failed"
check "what failed is built on the next try" test "$(build "$t/options.txt" "$cc" -O1)" == "$failed" -a -s "$failed/lib/libavcodec.a"

# Two builds of one key at once: one builds, the other waits and uses it.
new_cc=$t/bin/cc-12.3.0
before=$(runs)
build "$t/options.txt" "$new_cc" "" >"$t/first" &
build "$t/options.txt" "$new_cc" "" >"$t/second"
wait
check "two builds of one key at once build it once" test "$(runs)" -eq $((before + 1)) -a "$(cat "$t/first")" == "$(cat "$t/second")"

((failures == 0))
