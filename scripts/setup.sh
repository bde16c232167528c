#!/usr/bin/env bash
# Installs every Debian package the build and the tests need.
# Idempotent and quiet: when everything is present it prints nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ccache
  nasm dpkg-dev xz-utils
  qt6-base-dev libgl-dev qt6-translations-l10n
  libavformat-dev libavcodec-dev libswresample-dev libavfilter-dev libavutil-dev
  libmp3lame-dev libopencc-dev opencc libzip-dev zlib1g-dev libsqlite3-dev libx11-dev
  ffmpeg xvfb xauth x11-utils xdg-utils xdotool xclip
  fonts-arphic-ukai fonts-arphic-uming fonts-wqy-microhei fontconfig libfontconfig-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  dvdauthor genisoimage lsdvd udftools p7zip-full libdvdnav-dev libdvdread-dev libburn-dev
  vlc-bin vlc-plugin-base
  desktop-file-utils appstream librsvg2-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
