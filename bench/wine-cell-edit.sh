#!/usr/bin/env bash
# Times the first commit of a cell edit in the win64 build's viewer under Wine, on a virtual display
# of its own, and prints the figures (see bench/win/cell_edit.cpp).
#   bench/wine-cell-edit.sh [MB...]        (build first: cmake --build --preset win64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/win64"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
out=$(mktemp)
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$out"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
mkdir -p "$WINEPREFIX"
[ -f "$WINEPREFIX/system.reg" ] || { /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true; /usr/lib/wine/wineserver -w || true; }
# Output goes to a file: Wine's services inherit a pipe and keep it open.
/usr/lib/wine/wine64 "$build/bench/win/bench_win_cell_edit.exe" "$@" >"$out" 2>&1 </dev/null || true
cat "$out"
