#!/usr/bin/env bash
# The key of the tools' FFmpeg in the machine's cache: a hash of everything
# that decides the libraries' bytes. Another key means another build.
#   key.sh [--inputs] <options file> <C compiler> [C flags]
# Prints the key, or with --inputs the text it hashes.
set -euo pipefail

show_inputs=0
if [[ ${1:-} == --inputs ]]; then show_inputs=1; shift; fi
options=$1 cc=$2 cflags=${3:-}

version_of() {  # Debian package -> its installed version, or "none"
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none
}

cc_path=$(command -v "$cc") || { echo "no C compiler $cc" >&2; exit 1; }
here=$(dirname "$0")
inputs=$(
  # The source package is the one of the machine's FFmpeg; what it is built
  # against and assembled with comes from the machine too.
  echo "source: $(dpkg-query -W -f='${source:Package} ${source:Version}' libavcodec-dev 2>/dev/null || echo none)"
  for p in libc6-dev libmp3lame-dev zlib1g-dev nasm; do echo "package: $p $(version_of "$p")"; done
  echo "compiler: $(realpath "$cc_path") $("$cc" -dumpmachine) $("$cc" --version | head -n 1)"
  echo "flags: $cflags"
  sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$options" | grep -v '^$' | sed 's/^/option: /'
  # How it is built: the scripts themselves.
  echo "scripts: $(cat "$here/build.sh" "$0" | sha256sum | cut -d' ' -f1)"
)
if ((show_inputs)); then
  printf '%s\n' "$inputs"
else
  printf '%s\n' "$inputs" | sha256sum | cut -c1-32
fi
