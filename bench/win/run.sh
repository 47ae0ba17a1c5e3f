#!/usr/bin/env bash
# Runs a Windows timing program of a win64 build under Wine on a virtual display of its own, with
# the Wine prefix the window tests use.
#   bench/win/run.sh BUILD_DIR PROGRAM [arguments...]    e.g. bench/win/run.sh build/win64 text_pane_timing
set -euo pipefail
build=$(realpath "$1"); shift
program=$1; shift
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

# A display number of our own, away from the ones the test scripts try first.
display=$((200 + RANDOM % 400))
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 </dev/null || true
  /usr/lib/wine/wineserver -w || true
fi
/usr/lib/wine/wine64 "$build/bench/win/bench_win_$program.exe" "$@" </dev/null
