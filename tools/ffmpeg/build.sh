#!/usr/bin/env bash
# Builds the FFmpeg the console tools link: Debian's own source package of
# the FFmpeg version this machine has, configured by options.txt, installed
# as static libraries under <work>/install.
#   build.sh <work folder> <options file> <C compiler> [compiler launcher]
# Quiet unless it fails (the log is <work>/build.log). When the version,
# the options and the compiler are those of the last build, it does nothing.
set -euo pipefail

work=$1 options=$2 cc=$3 launcher=${4:-}
mkdir -p "$work"
work=$(cd "$work" && pwd)
log=$work/build.log
install=$work/install
jobs=${JOBS:-2}
# One build at a time per build tree.
exec 9>"$work/lock"
flock 9

fail() {
  echo "FFmpeg for the tools: $1" >&2
  if [[ -s $log ]]; then tail -n 30 "$log" >&2; fi
  exit 1
}

read -r package version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' libavcodec-dev 2>/dev/null) ||
  fail "libavcodec-dev is not installed (scripts/setup.sh installs it)"
mapfile -t opts < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$options" | grep -v '^$')
signature=$(printf '%s\n' "$package $version" "$cc" "${opts[@]}" | sha256sum | cut -d' ' -f1)

if [[ -f $install/signature && $(cat "$install/signature") == "$signature" ]]; then
  exit 0
fi
: >"$log"

# The source: fetched once per version through an apt configuration of our
# own, made of the deb-src twins of the machine's Debian entries, so the
# machine's own apt sources and lists stay as they are.
source_dir=$work/source
if [[ ! -f $source_dir/.version || $(cat "$source_dir/.version") != "$version" ]]; then
  command -v dpkg-source >/dev/null || fail "dpkg-source is missing (package dpkg-dev)"
  apt_dir=$work/apt
  rm -rf "$apt_dir" "$source_dir"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/download"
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
  (cd "$apt_dir/download" && apt-get "${apt_opts[@]}" source --download-only "$package=$version") >>"$log" 2>&1 ||
    fail "cannot fetch the source of $package $version (the first build needs the network)"
  # Unpacks the upstream tarball and applies Debian's patches.
  dpkg-source --no-copy -x "$apt_dir/download/"*.dsc "$source_dir" >>"$log" 2>&1 || fail "cannot unpack the source"
  echo "$version" >"$source_dir/.version"
  rm -rf "$apt_dir/download" "$apt_dir/cache"
fi

# Built outside the source folder: paths relative to the build folder are the
# same in every build tree, so a shared compiler cache serves them all.
build_dir=$work/build
mkdir -p "$build_dir"
cd "$build_dir"
compiler=$cc
if [[ -n $launcher ]]; then compiler="$launcher $cc"; fi
# Configuring takes long on its own: an interrupted build resumes without it.
if [[ ! -f configured || $(cat configured) != "$signature" ]]; then
  rm -f configured
  "$source_dir/configure" --prefix="$install" --cc="$compiler" "${opts[@]}" >>"$log" 2>&1 ||
    fail "configure failed"
  echo "$signature" >configured
fi
make -j"$jobs" >>"$log" 2>&1 || fail "build failed"
rm -rf "$install"
make install >>"$log" 2>&1 || fail "install failed"
echo "$signature" >"$install/signature"
