#!/usr/bin/env bash
# Installs the SurCode stand-ins built into build/surcode-bin/ where the
# program's discovery looks for them ("C:\Program Files (x86)\" is /opt/).
# Quiet when they are installed already.
set -euo pipefail
cd "$(dirname "$0")/.."
root="/opt/Minnetonka Audio Software"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
while read -r exe folder; do
  built="build/surcode-bin/$exe"
  target="$root/${folder//_/ }/$exe"
  [[ -f "$built" ]] || { echo "not built: $built" >&2; exit 1; }
  if ! cmp -s "$built" "$target" 2>/dev/null; then
    $SUDO install -D -m 0755 "$built" "$target"
  fi
done <<'LIST'
surcodedts.exe SurCode_CD_Pro_DTS
surcodedvd.exe SurCode_DVD_DTS
surcodemlp.exe SurCode_MLP
LIST
