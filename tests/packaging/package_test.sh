#!/usr/bin/env bash
# The Debian package as a user gets it: packed by CPack from the build, with
# no library of Debian's inside it, its desktop entry and metainfo passing
# their validators, unpacked into a throw-away root; there a fresh user
# starts the installed program on an X server of its own with a music file
# named on its command line, answers the first start and sees the main
# window. The installed program keeps its own files in the user's folder and
# finds the stand-ins installed beside it.
#
#   package_test.sh BUILD_DIR
#
# Exit 77 (skipped) when not root (a fresh user needs useradd) or without
# the packaging tools or validators.
set -uo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
program="$build/lumarest"
source "$(dirname "$0")/../session/session_lib.sh"

cmake --build "$build" --target lumarest_package_parts >"$work/build.log" 2>&1 ||
  { tail -20 "$work/build.log"; fail "building what the package holds"; }
cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { tail -20 "$work/cpack.log"; fail "cpack"; }
debs=("$work"/pkg/lumarest_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no single package: ${debs[*]}"
deb=${debs[0]}

# Debian's libraries come from Debian: none is carried, the dependencies
# name them (and what the programs run without linking it).
dpkg-deb -c "$deb" | grep -E '\.so(\.[0-9]+)*$' && fail "the package carries shared libraries"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libopencc1.1 libzip4 libburn4 qt6-qpa-plugins dvdauthor xdg-utils fonts-wqy-microhei; do
  [[ ,$depends, =~ [\ ,]$d[\ ,\(] ]] || fail "the package does not depend on $d: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
share="$root/usr/share"
desktop-file-validate "$share/applications/lumarest.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/lumarest.metainfo.xml" || fail "appstreamcli validate"
for f in icons/hicolor/scalable/apps/lumarest.svg icons/hicolor/{16x16,32x32,48x48,256x256}/apps/lumarest.png \
         mime/packages/lumarest.xml; do
  [[ -s $share/$f ]] || fail "missing $f"
done
apps="$root/usr/lib/lumarest"
installed=("$apps/Minnetonka Audio Software/SurCode CD Pro DTS/surcodedts.exe"
           "$apps/Minnetonka Audio Software/SurCode DVD DTS/surcodedvd.exe"
           "$apps/Minnetonka Audio Software/SurCode MLP/surcodemlp.exe"
           "$apps/Minnetonka Audio Software/discWelder CHROME/discWelderCHROMEII.exe"
           "$apps/DVDlabPro2/dvdlabpro.exe")
for exe in "${installed[@]}"; do [[ -x $exe ]] || fail "missing stand-in $exe"; done

# The installed program, started as a menu starts it: from the user's home,
# a file with a space and Chinese characters in its name on the command line.
track="$work/music/曲目 一.wav"
five_one 1 440 "$track"
config="$work/home/.config"
(cd "$work/home" && exec runuser -u "$user" -- env HOME="$work/home" DISPLAY="$DISPLAY" \
   XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb "$root/usr/bin/lumarest" "$track" \
   >"$work/program.log" 2>&1) &
pid=$!
wait_window "设置输出文件夹" 90
focus_key "设置输出文件夹" Return
wait_window "请选择输出文件夹"
type_path "$work/out"
wait_window "Lumarest 1.0" 60
sleep 2
alive "after the main window showed"
[[ -n ${LUMAREST_PACKAGE_SCREEN:-} ]] &&
  ffmpeg -hide_banner -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" \
    -frames:v 1 "$LUMAREST_PACKAGE_SCREEN"

# What the program writes "beside itself" is in the user's folder; nothing
# was written into the installed tree or the current folder.
for f in peizhi.ini skin.she Skin.dll; do
  [[ -s $config/lumarest/$f ]] || fail "$f is not in the user's folder"
done
[[ -z $(find "$root" -newer "$deb" ! -type d) ]] || fail "written into the install: $(find "$root" -newer "$deb" ! -type d)"
[[ ! -e $work/home/skin.she ]] || fail "the skin was written into the current folder"
# Discovery found the stand-ins installed beside the program: it marks each
# program it found in the registry store (the database and its write-ahead
# log, read as bytes).
# Where this machine has a stand-in installed under /opt as well, discovery
# rightly takes that one first.
for exe in "${installed[@]}"; do
  found=$exe
  [[ -x /opt/${exe#"$apps"/} ]] && found=/opt/${exe#"$apps"/}
  grep -qaF "$found" "$config"/lumarest/registry.sqlite* || fail "not found by the program: $found"
done

running=$(pgrep -u "$user" -x lumarest) || fail "no program to end"
kill -TERM "$running"
for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the installed program did not end on SIGTERM"
pid=
echo "package: packed, validated, unpacked; the installed program started with a file and found its stand-ins"
