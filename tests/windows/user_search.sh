#!/usr/bin/env bash
# trelvik.exe as a Windows user meets it, under wine64 on a desktop of its own
# (Xvfb and openbox): the settings file beside the program suggests the
# output folder, the user picks Maps, searches a folder chosen in the folder
# dialog, moves every found map to the selected list and converts, all by
# keyboard and mouse. With FAKE, the fake archiver, laid beside trelvik.exe
# as the stand-in is, logs where it ran and what it saw; its archives are no
# Windows programs, so each item must fail its check with a message, and
# none may reach the output folder. With "standin" the folder's own stand-in
# packs: both archives reach the output folder and unpack, run with "/S", to
# the maps' bytes below their games' maps folders. With "stop" the user
# converts a large Quake 1 MOD with the stand-in and closes the window while
# it packs: asked first, the default answer stops and quits, and nothing is
# left running or delivered.
#
#   user_search.sh DIST FAKE|standin|stop SHOTS   (the Windows folder, the
#                          fake archiver built for Windows, where shots go)
# Wine gets a prefix of its own, whose server ends with the test.
set -euo pipefail
dist=$1
fake=$2
shots=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run=$here/../../scripts/windows-run

work=$(mktemp -d /tmp/trelvik-winuser.XXXXXX)
export WINEPREFIX=$work/wine
pids=()
finish() {
  local status=$?
  [ -n "${trelvik_pid-}" ] && kill "$trelvik_pid" 2>/dev/null || true
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
  exit $status
}
trap finish EXIT
fail() {
  mkdir -p "$shots"
  DISPLAY=$display import -window root "$shots/windows-user-failed.png" 2>/dev/null || true
  echo "FAIL: $*" >&2
  [ -e "$work/program/calls.log" ] && sed 's/^/  calls.log: /' "$work/program/calls.log" >&2
  [ -e "$work/trelvik.log" ] && cp "$work/trelvik.log" "$shots/windows-user-failed.log" &&
    echo "  trelvik's output (a crash's backtrace among it): $shots/windows-user-failed.log" >&2
  exit 1
}
# wait_for SECONDS COMMAND...: polls every 0.2 s.
wait_for() {
  local until=$((SECONDS + $1))
  shift
  while ! "$@"; do
    [ $SECONDS -lt "$until" ] || return 1
    sleep 0.2
  done
}
windows_path() { echo "Z:${1//\//\\}"; }

# The desktop.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 30 -u "$fd" number || fail "Xvfb did not start"
display=:$number
export DISPLAY=$display
openbox >/dev/null 2>&1 &
pids+=($!)

# The game folder, the output folder, and the program folder with the fake
# as rar.exe and winrar95.exe beside trelvik.exe.
mkdir -p "$work/games/id1/maps" "$work/games/base/maps" "$work/out"
printf 'map one' >"$work/games/id1/maps/e1m1.bsp"
printf 'map two' >"$work/games/base/maps/dm2.bsp"
printf 'no map' >"$work/games/id1/maps/notes.txt"
cp -r "$dist" "$work/program"
if [ "$fake" = stop ]; then
  mkdir -p "$work/games/big"
  printf 'progs' >"$work/games/big/progs.dat"
  for i in $(seq 0 11); do head -c 4194304 /dev/urandom >"$work/games/big/pak$i.pak"; done
elif [ "$fake" != standin ]; then
  cp "$fake" "$work/program/rar.exe"
  cp "$fake" "$work/program/winrar95.exe"
fi
out=$(windows_path "$work/out")
printf '[Quake 1]\r\nPatch=%s\r\nMaps=%s\r\n[Quake 2]\r\nPatch=%s\r\nMaps=%s\r\n' "$out" "$out" "$out" "$out" \
  >"$work/program/Omvard.ini"

xdo() { xdotool "$@" 2>/dev/null; }
main_window() { xdo search --onlyvisible --name '^Trelvik$' | head -1; }
window_count() { xdo search --onlyvisible --name 'Trelvik' | wc -l; }
dialog_open() { xdo search --onlyvisible --name 'Browse for Folder' >/dev/null; }
dialog_gone() { ! dialog_open; }
has_main() { [ -n "$(main_window)" ]; }
choose_folder() {
  wait_for 60 dialog_open || fail "the folder dialog did not open"
  xdo type --delay 20 "$1"
  xdo key Return
  wait_for 5 dialog_gone || xdo key Return
}

# A crash ends the program with its backtrace on standard error rather than
# in a dialog that waits for a click.
"$run" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
"$run" "$(windows_path "$work/program/trelvik.exe")" >"$work/trelvik.log" 2>&1 &
trelvik_pid=$!
wait_for 120 has_main || fail "the main window did not appear"
main=$(main_window)
xdo windowactivate --sync "$main" || true
sleep 1

# Maps: Tab to the mode box (found, br, bl, selected, bs, mode), open it and
# take its first entry; back to the found list (output, convert, found).
xdo windowactivate --sync "$main" || true
xdo key Tab Tab Tab Tab Tab
xdo key alt+Down
sleep 1
if [ "$fake" = stop ]; then
  xdo key Home Down Return # Q1 MODs
else
  xdo key Home Return # Maps
fi
sleep 1
xdo key Tab Tab Tab
mkdir -p "$shots"
xdo key ctrl+f
choose_folder "$(windows_path "$work/games")"
sleep 3
mkdir -p "$shots"
import -window root "$shots/windows-user-found.png" 2>/dev/null || true
# Every found map to the selected list (a click in the found list, all of
# it, Return), the first folder the settings file suggests as the output
# folder, then convert.
eval "$(xdo getwindowgeometry --shell "$main")"
xdo mousemove $((X + 88)) $((Y + 150)) click 1
xdo key ctrl+a Return
sleep 1
xdo mousemove $((X + 266)) $((Y + 282)) click 1
xdo key alt+Down
sleep 1
xdo key Home Return
sleep 1
import -window root "$shots/windows-user-selected.png" 2>/dev/null || true
xdo mousemove $((X + 382)) $((Y + 289)) click 1
message_box() {
  local id
  for id in $(xdo search --onlyvisible --name '^Trelvik$'); do
    eval "$(xdo getwindowgeometry --shell "$id")"
    [ "$WIDTH" != 424 ] && return 0
  done
  return 1
}
if [ "$fake" = stop ]; then
  # Closed while the stand-in packs: asked first, Return (the default)
  # stops and quits; nothing stays running or reaches the output folder.
  # This test's own stand-in and makensis.exe: their paths name its folder.
  packing() { pgrep -f "${work##*/}.*(makensis|rar)\.exe" >/dev/null; }
  wait_for 120 packing || fail "the stand-in did not start"
  xdo mousemove $((X + 396)) $((Y + 20)) click 1
  wait_for 20 message_box || fail "closing mid-conversion did not ask"
  import -window root "$shots/windows-user-stop-asked.png" 2>/dev/null || true
  xdo key Return
  ended() { ! kill -0 "$trelvik_pid" 2>/dev/null; }
  wait_for 20 ended || fail "trelvik.exe did not end after the stop"
  trelvik_pid=
  wait_for 10 eval '! packing' || fail "the stand-in or makensis.exe kept running after the stop"
  [ -z "$(ls -A "$work/out")" ] || fail "the output folder holds $(ls "$work/out") after the stop"
  echo "PASS: a conversion stopped by closing the window under wine64 (screenshots in $shots)"
  exit 0
fi
if [ "$fake" = standin ]; then
  # The stand-in packs both; the window says so, and each archive unpacks
  # to its map alone.
  both_there() { [ -s "$work/out/e1m1.exe" ] && [ -s "$work/out/dm2.exe" ]; }
  wait_for 180 both_there || fail "the output folder holds $(ls "$work/out"), not e1m1.exe and dm2.exe"
  wait_for 60 message_box || fail "no message told that both archives were packed"
  sleep 1
  import -window root "$shots/windows-user-packed.png" 2>/dev/null || true
  unpack() { # ARCHIVE GAME MAP BYTES
    local into=$work/unpacked/$1
    mkdir -p "$into"
    cp "$work/out/$1.exe" "$into/"
    (cd "$into" && "$run" "$1.exe" /S) >/dev/null 2>&1 || fail "$1.exe did not unpack"
    rm "$into/$1.exe"
    [ "$(cd "$into" && find . -type f)" = "./$2/maps/$3" ] || fail "$1.exe unpacked $(cd "$into" && find . -type f | tr '\n' ' ')"
    [ "$(cat "$into/$2/maps/$3")" = "$4" ] || fail "$1.exe unpacked other bytes for $3"
  }
  unpack e1m1 id1 e1m1.bsp 'map one'
  unpack dm2 base dm2.bsp 'map two'
  echo "PASS: searched, moved and packed with the stand-in under wine64 (screenshots in $shots)"
  exit 0
fi

# The fake's archives are no Windows programs: each item fails its check,
# one message says so, and nothing reaches the output folder.
log=$work/program/calls.log
both_ran() { [ "$(grep -c '^end$' "$log" 2>/dev/null)" = 2 ]; }
wait_for 120 both_ran || fail "the archiver did not run for both maps"
wait_for 60 message_box || fail "no message told that the archives failed their check"
sleep 1
import -window root "$shots/windows-user-converted.png" 2>/dev/null || true
[ -z "$(ls -A "$work/out")" ] || fail "the output folder holds $(ls "$work/out"), though no archive passed its check"

# The archiver ran in a run folder of c:\omvd.tmp, once per map, with the
# map below its game's maps folder and nothing else.
[ "$(grep -ci '^cwd c:\\omvd.tmp\\run-' "$log")" = 2 ] || fail "the archiver did not run in run folders of c:\\omvd.tmp"
grep -qx 'file id1\\maps\\e1m1.bsp' "$log" || fail "e1m1.bsp was not staged below its game's maps folder"
grep -qx 'file base\\maps\\dm2.bsp' "$log" || fail "dm2.bsp was not staged below its game's maps folder"
[ "$(grep -c '^file ' "$log")" = 2 ] || fail "the archiver saw more than the two maps"
grep -qx 'arg e1m1' "$log" && grep -qx 'arg dm2' "$log" || fail "the archives were not named after the maps"
echo "PASS: searched, moved and converted under wine64 (screenshots in $shots)"
