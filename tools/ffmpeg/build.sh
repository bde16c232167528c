#!/usr/bin/env bash
# The FFmpeg the console tools link: Debian's own source package of the
# FFmpeg version this machine has, configured by options.txt, as static
# libraries. Built once per machine into a cache outside the clone, one entry
# per key (key.sh), and shared by every clone and build folder:
#   $XDG_CACHE_HOME/lumarest/ffmpeg/<key>/{include,lib}  (else ~/.cache/...)
#   build.sh <options file> <C compiler> [C flags] [compiler launcher]
# Prints the entry's folder. Quiet unless it fails (the log is kept in the
# entry, or beside it while building).
set -euo pipefail

options=$(realpath "$1") cc=$2 cflags=${3:-} launcher=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-2}

fail() {
  echo "FFmpeg for the tools: $1" >&2
  if [[ -n ${log:-} && -s $log ]]; then tail -n 30 "$log" >&2; fi
  exit 1
}

# A relative XDG_CACHE_HOME is to be ignored (XDG base directories).
cache=${XDG_CACHE_HOME:-}
if [[ $cache != /* ]]; then
  [[ -n ${HOME:-} ]] || fail "neither XDG_CACHE_HOME nor HOME is set"
  cache=$HOME/.cache
fi
root=$cache/lumarest/ffmpeg
mkdir -p "$root"

key=$(bash "$here/key.sh" "$options" "$cc" "$cflags") || fail "cannot make the key"
entry=$root/$key

# Complete only when the stamp, written last, names the key and the parts the
# tools link are there; anything less is built again.
complete() {
  [[ -f $entry/stamp && $(cat "$entry/stamp") == "$key" ]] || return 1
  local l
  for l in avformat avcodec swresample avutil; do
    [[ -s $entry/lib/lib$l.a && -f $entry/include/lib$l/version.h ]] || return 1
  done
}
if complete; then
  echo "$entry"
  exit 0
fi

# One build per key at a time; whoever waited finds it done.
exec 9>"$root/$key.lock"
flock 9
if complete; then
  echo "$entry"
  exit 0
fi
rm -rf "$entry"
work=$root/$key.tmp
rm -rf "$work"
mkdir -p "$work/build"
log=$work/build.log
: >"$log"

read -r package version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' libavcodec-dev 2>/dev/null) ||
  fail "libavcodec-dev is not installed (scripts/setup.sh installs it)"

# The source: fetched once per version through an apt configuration of our
# own, made of the deb-src twins of the machine's Debian entries, so the
# machine's own apt sources and lists stay as they are. Kept for the next
# key until the version changes. Whoever builds holds the source's lock
# shared, so the folder it reads does not change meanwhile. (The folder is
# not named by the version: make cannot take the ':' of an epoch in a path.)
source_dir=$root/source
exec 8>"$root/source.lock"
flock 8
if [[ ! -f $source_dir/.version || $(cat "$source_dir/.version") != "$version" ]]; then
  command -v dpkg-source >/dev/null || fail "dpkg-source is missing (package dpkg-dev)"
  fetch=$root/source.fetch
  apt_dir=$fetch/apt
  rm -rf "$fetch"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$fetch/download"
  : >"$apt_dir/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
  done
  apt_opts=(-q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)
  # A third-party entry without sources makes update complain; what counts
  # is whether the package's source is found below.
  apt-get "${apt_opts[@]}" update >>"$log" 2>&1 || true
  (cd "$fetch/download" && apt-get "${apt_opts[@]}" source --download-only "$package=$version") >>"$log" 2>&1 ||
    fail "cannot fetch the source of $package $version (the first build needs the network)"
  # Unpacks the upstream tarball and applies Debian's patches.
  dpkg-source --no-copy -x "$fetch/download/"*.dsc "$fetch/source" >>"$log" 2>&1 || fail "cannot unpack the source"
  echo "$version" >"$fetch/source/.version"
  rm -rf "$source_dir"
  mv -T "$fetch/source" "$source_dir"
  rm -rf "$fetch"
fi
flock -s 8

# Built beside the entry and moved into place when complete: an interrupted
# build leaves only the work folder, which the next one clears.
cd "$work/build"
compiler=$cc
if [[ -n $launcher ]]; then compiler="$launcher $cc"; fi
mapfile -t opts < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$options" | grep -v '^$')
if [[ -n $cflags ]]; then opts+=(--extra-cflags="$cflags"); fi
"$source_dir/configure" --prefix="$work/out" --cc="$compiler" "${opts[@]}" >>"$log" 2>&1 ||
  fail "configure failed"
make -j"$jobs" >>"$log" 2>&1 || fail "build failed"
make install >>"$log" 2>&1 || fail "install failed"
# The pkg-config files name the work folder; nothing here reads them.
rm -rf "$work/out/lib/pkgconfig" "$work/out/share"
bash "$here/key.sh" --inputs "$options" "$cc" "$cflags" >"$work/out/inputs.txt"
mv "$log" "$work/out/build.log"
log=
echo "$key" >"$work/out/stamp"
mv -T "$work/out" "$entry"
rm -rf "$work"
echo "$entry"
