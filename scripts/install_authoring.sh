#!/usr/bin/env bash
# Installs the authoring stand-ins built into build/authoring-bin/ where the
# program's discovery looks for them ("C:\Program Files (x86)\" is /opt/).
# DVD-lab PRO's folder, with the Backgrounds folder beside the program,
# belongs to the user who runs this (SUDO_USER under sudo): the program
# writes default.pal there and copies disc pictures into Backgrounds/.
# Quiet when they are installed already.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
owner="${SUDO_USER:-$(id -un)}"

install_app() {  # built-file target-path
  local built="build/authoring-bin/$1" target="$2"
  [[ -f "$built" ]] || { echo "not built: $built" >&2; exit 1; }
  if ! cmp -s "$built" "$target" 2>/dev/null; then
    $SUDO install -D -m 0755 "$built" "$target"
  fi
}

install_app dvdlabpro.exe "/opt/DVDlabPro2/dvdlabpro.exe"
install_app discWelderCHROMEII.exe "/opt/Minnetonka Audio Software/discWelder CHROME/discWelderCHROMEII.exe"

$SUDO mkdir -p /opt/DVDlabPro2/Backgrounds
if [[ "$(stat -c %U /opt/DVDlabPro2/Backgrounds)" != "$owner" || "$(stat -c %U /opt/DVDlabPro2)" != "$owner" ]]; then
  $SUDO chown "$owner" /opt/DVDlabPro2 /opt/DVDlabPro2/Backgrounds
fi
